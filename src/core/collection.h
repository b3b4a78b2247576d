// An owned, ordered collection of model objects.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace quorbel {

template <class Item>
class TOwnedCollection {
public:
    // Appends a new item and returns it.
    template <class... Args>
    Item& Add(Args&&... args) {
        m_items.push_back(std::make_unique<Item>(std::forward<Args>(args)...));
        return *m_items.back();
    }

    int Count() const { return static_cast<int>(m_items.size()); }

    // 0-based; raises "List index out of bounds (%d)" outside 0..Count-1.
    Item& Items(int index) const {
        if (index < 0 || index >= Count()) throw ListIndexError(index);
        return *m_items[static_cast<std::size_t>(index)];
    }

    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

}  // namespace quorbel
