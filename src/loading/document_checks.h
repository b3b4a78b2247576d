// Checks that a document's text was read whole: the tag reader finds items and
// fields by their exact text, so markup that well-formed XML allows written
// another way would otherwise be skipped without a word.
#pragma once

#include <cstddef>

#include "core/text.h"

namespace quorbel {

// The item start tags of a document: "<det", one or more blanks, then
// attributes among which nItem (blanks allowed around its "="). Counts the
// forms the reader skips ("<det  nItem=", "<det nItem = ") as well as the one
// it reads.
std::size_t CountItemStartTags(TextView text);

// 0-based position of the first start or end tag of `name` (matched without
// regard to ASCII letter case, as fields are) written with blanks inside its
// angle brackets ("<cEAN >", "</ cEAN>", "<cEAN x=''>"); npos when none. An
// empty-element tag ("<cEAN />") reads as empty either way and is no finding.
std::size_t FindBlankedTag(TextView text, TextView name);

// What a document's text holds that its reading must account for, taken
// before the text goes to the reader.
class ReadWholeCheck {
public:
    explicit ReadWholeCheck(TextView text);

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
