// Tag names written in the reader's code, each numbered once for the whole
// program: an index remembers what it found for a name in that name's own
// slot, so asking again costs no look-up of its text.
//
//   l.rCampo(tcDe2, u"vBC"_tag)
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace quorbel {

class TagKey {
public:
    // The next number, for a name that lives as long as the program.
    explicit TagKey(TextView name);

    TextView Name() const { return m_name; }
    std::uint32_t Number() const { return m_number; }

private:
    TextView m_name;
    std::uint32_t m_number;
};

// How many keys have been made so far, and all of them, by number: a tag
// index resolves them for its text at once.
std::uint32_t TagKeyCount();
std::vector<const TagKey*> AllTagKeys();

// A UTF-16 string literal as a template argument.
template <std::size_t N>
struct TagLiteral {
    char16_t chars[N]{};
    constexpr TagLiteral(const char16_t (&name)[N]) { std::copy_n(name, N, chars); }
    static constexpr std::size_t kSize = N - 1;
};

inline namespace tag_literals {

// One key per distinct name: the literal, as a template argument, has a
// single object for the whole program, and so does the key made from it.
template <TagLiteral L>
const TagKey& operator""_tag() {
    static const TagKey key(TextView(L.chars, decltype(L)::kSize));
    return key;
}

}  // namespace tag_literals

}  // namespace quorbel
