#include "report/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/double_chars.h"

namespace quorbel::report {

namespace {

// A byte that JSON writes escaped.
bool NeedsEscape(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\'; }

// Whether any of eight bytes is a control character, a quote or a backslash:
// each test sets the high bit of a byte that matches (the bytes at or above
// 0x80 are masked out, and the subtractions only borrow across a byte that
// already matched).
bool AnyNeedsEscape(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const auto zeroIn = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    const std::uint64_t control = (bytes - kOnes * 0x20) & ~bytes & kHigh;
    return (control | zeroIn(bytes ^ (kOnes * '"')) | zeroIn(bytes ^ (kOnes * '\\'))) != 0;
}

// The first byte at or after `from` that JSON writes escaped; the size when none.
std::size_t NextToEscape(std::string_view text, std::size_t from) {
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + i, sizeof bytes);
        if (AnyNeedsEscape(bytes)) break;
    }
    while (i < text.size() && !NeedsEscape(text[i])) ++i;
    return i;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = NextToEscape(utf8, 0); i < utf8.size(); i = NextToEscape(utf8, i + 1)) {
        // Plain bytes are copied a run at a time.
        out.append(utf8.data() + run, i - run);
        run = i + 1;
        const char c = utf8[i];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 0xF];
        }
    }
    out.append(utf8.data() + run, utf8.size() - run);
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = DoubleToChars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace quorbel::report
