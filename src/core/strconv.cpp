#include "core/strconv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace quorbel {
namespace {

int DigitValue(char16_t c, int base) {
    int v = -1;
    if (c >= u'0' && c <= u'9') v = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') v = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') v = c - u'A' + 10;
    return v;
}

std::optional<std::int32_t> Parse(TextView text, bool allowHex) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int base = 10;
    if (allowHex && i < text.size()) {
        if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
            base = 16;
            ++i;
        } else if (text[i] == u'0' && i + 1 < text.size() &&
                   (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        }
    }
    if (i >= text.size()) return std::nullopt;
    std::int64_t value = 0;
    const std::int64_t limit =
        base == 16 ? 0xFFFFFFFFLL : static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0) return std::nullopt;
        value = value * base + d;
        if (value > limit) return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal text gives the 32-bit pattern ("$FFFFFFFF" is -1).
        auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(TextView text) { return Parse(text, true); }

std::int32_t StrToInt(TextView text) {
    if (auto v = Parse(text, true)) return *v;
    throw InvalidIntegerError(text);
}

std::optional<std::int32_t> TryStrToIntDecimal(TextView text) { return Parse(text, false); }

std::int32_t StrToIntDecimal(TextView text) {
    if (auto v = Parse(text, false)) return *v;
    throw InvalidIntegerError(text);
}

Text FloatToText(double value) {
    // Shortest digits, but written out in full for ordinary magnitudes: a
    // field of 100000 must read back as "100000", never "1e+05". Only very
    // large or very small values take an exponent, as "1E15" or "2.5E-5".
    const double magnitude = std::fabs(value);
    char buffer[64];
    if (value == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        const auto fixed =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return Text(buffer, fixed.ptr);
    }
    const auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(scientific.ptr - buffer));
    const auto e = text.find('e');
    if (e == std::string_view::npos) return Text(text.begin(), text.end());  // inf, nan
    std::string out(text.substr(0, e));
    out += 'E';
    if (text[e + 1] == '-') out += '-';
    const auto digits = text.substr(e + 2);
    out += digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return Text(out.begin(), out.end());
}

}  // namespace quorbel
