// Well-formedness of a file's text as XML 1.0 with namespaces, checked in one
// pass before the tag reader reads it. The reader finds tags by their text, so
// a malformed file would be read wrongly rather than refused.
//
// The text is the loader's working byte string: Windows-1252, one byte a
// character (a UTF-8 file already decoded, its first declaration removed).
// What NF-e files need, beyond plain XML:
// - several documents one after another: each top-level element is a
//   document, and may be preceded by its own XML declaration; text between
//   and around them is passed over (only its markup is checked);
// - "&" that does not start "&#" is text: named references ("&amp;",
//   "&eacute;", any name) and a bare "&" are decoded later, as text;
// - refused although XML allows them: any DOCTYPE, and a CDATA section
//   holding "<" (the tag reader would take its content for tags);
// - every byte from 0x80 up is a name character.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/text.h"

namespace quorbel {

// Why and where a text is not well-formed. `reason` is a short sentence in
// Portuguese without the position; line and column are 1-based (lines end at
// LF, the column counts bytes), offset is the 0-based byte.
struct XmlFault {
    Text reason;
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t offset = 0;
};

// First well-formedness fault of `text`, or nothing when every document in it
// is well-formed; a text without any start tag gives nothing, whatever else it
// holds. A text that ends inside an element is a fault at the start tag of
// the innermost element left open ("tag <NFe> não fechada até o fim do arquivo").
std::optional<XmlFault> FindXmlFault(std::string_view text);

}  // namespace quorbel
