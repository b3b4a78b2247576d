// Checks that a document's text was read whole: the tag reader finds items and
// fields by their exact text, so markup that well-formed XML allows written
// another way would otherwise be skipped without a word.
#pragma once

#include <cstddef>

#include "core/text.h"
#include "reader/tag_positions.h"

namespace quorbel {

// What a document's text holds that its reading must account for, taken
// before the text goes to the reader.
class ReadWholeCheck {
public:
    // The text as the reader will search it, with its tag index.
    explicit ReadWholeCheck(const IndexedText& text);

    // Raises ENFeException when the document, read into `itemsRead` items,
    // holds more item start tags, or a cEAN or cEANTrib tag written with
    // blanks: its check would pass over products it never saw.
    void Verify(std::size_t itemsRead) const;

private:
    std::size_t m_itemStartTags = 0;
    Text m_blankedTag;
    std::size_t m_blankedLine = 0;
};

}  // namespace quorbel
