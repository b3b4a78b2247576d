#include "core/strconv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "core/double_chars.h"
#include "core/errors.h"

namespace quorbel {
namespace {

int DigitValue(char16_t c, int base) {
    if (base == 16) return HexDigitValue(c);
    return IsAsciiDigit(c) ? c - u'0' : -1;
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
        base == 16 ? 0xFFFFFFFFLL
                   : static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) +
                         (negative ? 1 : 0);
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
    // A whole number in that range (an indicator read as a real, a count) is
    // its digits, as an integer's text; -0 keeps its sign the long way.
    if (magnitude < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
        return IntToText(static_cast<long long>(value));
    char buffer[64];
    if (value == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        const auto fixed =
            DoubleToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return Text(buffer, fixed.ptr);
    }
    const auto scientific =
        DoubleToChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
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

// A positive double with exactly two decimals, the way the platform's
// FormatFloat("0.00") gives it: the value is first taken to 15 significant
// digits, then rounded half away from zero, so 3.105 gives "3.11" even though
// the nearest double lies just below it.
std::string FormatTwoDecimals(double value) {
    if (!std::isfinite(value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", value);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);  // d.dddddddddddddde+XX
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (IsAsciiDigit(*p)) digits += *p;
    const int exponent = std::atoi(p + 1);

    // Digits up to the hundredths: the integer digits and two decimals.
    const int kept = exponent + 3;
    std::string hundredths;
    if (kept >= 0) {
        const auto n = static_cast<std::size_t>(kept);
        hundredths = digits.substr(0, std::min(n, digits.size()));
        if (n > digits.size()) hundredths.append(n - digits.size(), '0');
        if (n < digits.size() && digits[n] >= '5') {
            std::size_t i = hundredths.size();
            while (i > 0 && hundredths[i - 1] == '9') hundredths[--i] = '0';
            if (i == 0)
                hundredths.insert(hundredths.begin(), '1');
            else
                ++hundredths[i - 1];
        }
    }
    if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
    std::string whole = hundredths.substr(0, hundredths.size() - 2);
    const auto first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    return whole + "." + hundredths.substr(hundredths.size() - 2);
}

}  // namespace quorbel
