// What a file holds when it is not an NF-e the reader can read: an archive,
// a PDF, a web page, a text in UTF-16 or UTF-32, another fiscal document.
// Said plainly, so a user who picked the wrong file knows which one to pick.
#pragma once

#include <string_view>

#include "core/text.h"

namespace quorbel {

// Why a file's bytes cannot be read as text of an NF-e at all: a ZIP or PDF
// file, an HTML page, a text in UTF-16 or UTF-32. Empty when the bytes may be
// XML in UTF-8 or Windows-1252.
Text NotAnXmlText(std::string_view bytes);

// What a well-formed text that holds no NF-e document holds instead, told by
// its first element: an NF-e event, a CT-e, an MDF-e, an NF-e summary, or an
// NF-e whose tags carry a namespace prefix. Empty when it is none of those.
Text OtherDocumentKind(std::string_view text);

}  // namespace quorbel
