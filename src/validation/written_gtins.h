// cEAN and cEANTrib of a document's items as the document writes them. The
// tag reader trims every field, so the model holds " 7891000100103" as a clean
// code; the authorisation receives it as written, blanks and all.
#pragma once

#include <string_view>
#include <vector>

#include "core/text.h"
#include "loading/notas_fiscais.h"

namespace quorbel {

struct WrittenGtin {
    Text cEAN;
    Text cEANTrib;
};

// The two fields of every item of a document's text, given as its bytes
// (UTF-8 when `utf8` is set, Windows-1252 otherwise), in document order: the
// text between the tags with the predefined entities and the character
// references decoded, nothing trimmed. Items are found where the reader finds
// them: after the first "<det nItem=" and before the first "<total", each one
// from "<det nItem=" through the next "</det>". A field is the first of its
// name (any letter case) in the item's prod group; an absent or unclosed
// field, or one in an item without prod, is empty.
std::vector<WrittenGtin> ScanWrittenGtins(std::string_view document, bool utf8);

// The codes of every item of a document as its text writes them, one entry
// per item of its model. Raises ENFeException when the text's items are not
// the model's (a count that differs): no code is then judged.
std::vector<WrittenGtin> WrittenGtins(const NotaFiscal& nota);

}  // namespace quorbel
