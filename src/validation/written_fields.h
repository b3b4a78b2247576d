// Fields of a document as the document writes them. The tag reader trims
// every field, so the model holds " 7891000100103" as a clean code; the
// authorisation receives it as written, blanks and all. The model also keeps
// an item's place rather than its nItem, and the issue date as a number.
#pragma once

#include <string_view>
#include <vector>

#include "core/text.h"
#include "loading/notas_fiscais.h"

namespace quorbel {

struct WrittenItem {
    // The det tag's nItem attribute.
    Text nItem;
    Text cEAN;
    Text cEANTrib;
};

// The nItem and the two barcode fields of every item of a document's text, given as its bytes
// (UTF-8 when `utf8` is set, Windows-1252 otherwise), in document order: the
// text between the tags with the predefined entities and the character
// references decoded, nothing trimmed. Items are found where the reader finds
// them: after the first "<det nItem=" and before the first "<total", each one
// from "<det nItem=" through the next "</det>". A field is the first of its
// name (any letter case) in the item's prod group; an absent or unclosed
// field, or one in an item without prod, is empty.
std::vector<WrittenItem> ScanWrittenItems(std::string_view document, bool utf8);

// The codes of every item of a document as its text writes them, one entry
// per item of its model. Raises ENFeException when the text's items are not
// the model's (a count that differs): no code is then judged.
std::vector<WrittenItem> WrittenItems(const NotaFiscal& nota);

// dhEmi of the document's ide group, or dEmi (the 2.00 layout's date) when
// it has no dhEmi, as written with its references decoded; empty when the
// group has neither.
Text ScanWrittenIssueDate(std::string_view document, bool utf8);
Text WrittenIssueDate(const NotaFiscal& nota);

}  // namespace quorbel
