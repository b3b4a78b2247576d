// Where the reader found the fields a check judges as the document writes
// them. The model holds every field trimmed, an item's place rather than the
// nItem its det tag writes, and the issue date as a number; the authorisation
// receives the text between the tags, blanks and all. While the document is
// read, each such field's text is kept as a range of the text it was read
// from, so that only a document with something to report turns one into a
// value.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/text.h"
#include "reader/tag_positions.h"

namespace quorbel {

class WrittenRanges {
public:
    // The raw text of a field: a piece of the document's text, or of the
    // copies kept here for a field whose text lies elsewhere. Empty when the
    // field is absent, unclosed or written empty.
    struct Range {
        std::size_t begin = 0;
        std::size_t size = 0;
        bool copied = false;
    };
    // An item, in the order the reader read them: its det tag's nItem and its
    // prod group's cEAN and cEANTrib.
    struct Item {
        Range nItem;
        Range cEAN;
        Range cEANTrib;
    };

    // Forgets every range; later ranges of the document lie in `document`.
    void Reset(std::shared_ptr<const IndexedText> document);
    // The raw text of a range: nothing decoded, nothing trimmed.
    TextView Raw(const Range& range) const;
    // The piece [begin, end) of the document's text; empty when end is not
    // past begin.
    Range InDocument(std::size_t begin, std::size_t end) const;
    // A field whose text is not (or no longer) the document's: kept as a copy.
    Range Copy(TextView raw);
    // Copies the ranges that lie in the document's text and lets that text
    // go: the reader is done with it and holds another.
    void LetDocumentGo();

    std::vector<Item> items;
    // The ide group's dhEmi and dEmi.
    Range dhEmi;
    Range dEmi;

private:
    std::shared_ptr<const IndexedText> m_document;
    Text m_copies;
};

// `view`, a piece of `text`'s own characters (as the tag reader hands out
// groups), as a range of it; none when it lies elsewhere.
std::optional<TextRange> RangeOfView(const TextRange& text, TextView view);

}  // namespace quorbel
