// Reading patterns that the group readers share.
#pragma once

#include "core/text.h"
#include "reader/leitor.h"

namespace quorbel {

// Reads a repeated group at level `nivel`: the collection is emptied, then
// every occurrence n = 1, 2, ... of `tag` within the group of level
// nivel - 1, until one is not found, adds an item that readItem fills from
// the group just extracted. There is no upper bound.
template <class Collection, class Tag, class ReadItem>
void ReadRepeatedGroup(TLeitor& leitor, int nivel, const Tag& tag, Collection& collection,
                       ReadItem&& readItem) {
    collection.Clear();
    for (int n = 1; !leitor.rExtrai(nivel, tag, {}, n).empty(); ++n) readItem(collection.Add());
}

}  // namespace quorbel
