// Fields of a document as the document writes them. The tag reader trims
// every field, so the model holds " 7891000100103" as a clean code; the
// authorisation receives it as written, blanks and all. The model also keeps
// an item's place rather than its nItem, and the issue date as a number. The
// reader keeps where it found each such field (WrittenRanges); here they
// become texts, when a check needs them.
#pragma once

#include <cstddef>

#include "core/text.h"
#include "nfe/written_ranges.h"

namespace quorbel {

struct WrittenItem {
    // The det tag's nItem attribute.
    Text nItem;
    Text cEAN;
    Text cEANTrib;
};

// A field's text as an XML reader gives it: the predefined entities and the
// decimal or hexadecimal character references decoded in one pass, nothing
// trimmed.
Text WrittenText(const WrittenRanges& written, const WrittenRanges::Range& range);

// Item `index` (0-based, in the order the reader read them) as written.
WrittenItem WrittenItemAt(const WrittenRanges& written, std::size_t index);

// Raises ENFeException when the written fields are not those of the model's
// `modelItems` items (a count that differs): no code is then judged.
void CheckWrittenItems(const WrittenRanges& written, std::size_t modelItems);

// dhEmi of the document's ide group, or dEmi (the 2.00 layout's date) when
// it has no dhEmi, as written; empty when the group has neither.
Text WrittenIssueDate(const WrittenRanges& written);

}  // namespace quorbel
