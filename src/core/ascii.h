// Character tests and small text pieces that the reader, the loader and the
// code tables share. They only ever match ASCII characters, so they read a
// text and a byte string alike (templates over the character type).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace quorbel {

// The code of a character; a byte's from 0 to 255 whatever char's sign.
template <class Char>
constexpr char32_t CodeOf(Char c) {
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

// What trimming removes: every character whose code is 32 or less.
template <class Char>
constexpr bool IsBlank(Char c) {
    return CodeOf(c) <= 32;
}

template <class Char>
constexpr bool IsAsciiDigit(Char c) {
    return c >= Char('0') && c <= Char('9');
}

// The four blanks XML allows between markup: space, tab, CR and LF (fewer
// than trimming removes).
template <class Char>
constexpr bool IsXmlSpace(Char c) {
    return c == Char(' ') || c == Char('\t') || c == Char('\r') || c == Char('\n');
}

// Only the ASCII letters change case.
template <class Char>
constexpr Char LowerAsciiChar(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}
template <class Char>
constexpr Char UpperAsciiChar(Char c) {
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - ('a' - 'A')) : c;
}

// Value of a hexadecimal digit in either case; -1 for any other character.
template <class Char>
constexpr int HexDigitValue(Char c) {
    if (IsAsciiDigit(c)) return c - Char('0');
    if (c >= Char('a') && c <= Char('f')) return c - Char('a') + 10;
    if (c >= Char('A') && c <= Char('F')) return c - Char('A') + 10;
    return -1;
}

namespace ascii_detail {
template <class Char>
constexpr std::basic_string_view<Char> TrimRight(std::basic_string_view<Char> s) {
    std::size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return s.substr(0, e);
}
template <class Char>
constexpr std::basic_string_view<Char> Trim(std::basic_string_view<Char> s) {
    s = TrimRight(s);
    std::size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return s.substr(b);
}
}  // namespace ascii_detail

// The view without blanks at either end, or at its right end only.
constexpr std::u16string_view TrimView(std::u16string_view s) { return ascii_detail::Trim(s); }
constexpr std::string_view TrimView(std::string_view s) { return ascii_detail::Trim(s); }
constexpr std::u16string_view TrimRightView(std::u16string_view s) {
    return ascii_detail::TrimRight(s);
}
constexpr std::string_view TrimRightView(std::string_view s) { return ascii_detail::TrimRight(s); }

namespace ascii_detail {
template <class Char>
constexpr std::size_t LineAt(std::basic_string_view<Char> text, std::size_t at) {
    const std::basic_string_view<Char> before = text.substr(0, at);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), Char('\n')));
}
}  // namespace ascii_detail

// 1-based line of position `at` of the text (lines end at LF); a position
// beyond the end is on the last line.
constexpr std::size_t LineAt(std::u16string_view text, std::size_t at) {
    return ascii_detail::LineAt(text, at);
}
constexpr std::size_t LineAt(std::string_view text, std::size_t at) {
    return ascii_detail::LineAt(text, at);
}

// Whole strings equal with ASCII letters in either case, everything else
// exact; a text and a byte string compare character code by byte value.
template <class CharA, class CharB>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<CharA> a,
                                       std::basic_string_view<CharB> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (CodeOf(LowerAsciiChar(a[i])) != CodeOf(LowerAsciiChar(b[i]))) return false;
    return true;
}
template <class Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a, const char* ascii) {
    return EqualsIgnoringAsciiCase(a, std::string_view(ascii));
}

}  // namespace quorbel
