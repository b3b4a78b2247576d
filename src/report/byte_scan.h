// Finding the few bytes that a writer must change, eight bytes at a time:
// most cells hold none of them and are copied whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorbel::report::scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHigh = 0x8080808080808080u;

// Each test below sets the high bit of a byte of `bytes` that matches; a
// subtraction only borrows across a byte that already matched, so a result
// other than zero says exactly whether any byte matches, though not always
// which ones.

// Bytes equal to `c`.
constexpr std::uint64_t equalTo(std::uint64_t bytes, unsigned char c) {
    const std::uint64_t x = bytes ^ (kOnes * c);
    return (x - kOnes) & ~x & kHigh;
}

// Bytes below `limit`, which is at most 0x80: the bytes at or above 0x80 are
// masked out.
constexpr std::uint64_t below(std::uint64_t bytes, unsigned char limit) {
    return (bytes - kOnes * limit) & ~bytes & kHigh;
}

// The first position at or after `from` whose byte `special` takes; the size
// of `text` when there is none. `anyIn` tells of eight bytes read as one
// number whether one of them may be special: it must never miss one.
template <class AnyIn, class Special>
std::size_t findFirst(std::string_view text, std::size_t from, AnyIn anyIn, Special special) {
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + i, sizeof bytes);
        if (anyIn(bytes)) break;
    }
    while (i < text.size() && !special(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

}  // namespace quorbel::report::scan
