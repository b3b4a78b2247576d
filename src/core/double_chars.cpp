#include "core/double_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quorbel::portable {
namespace {

// |value| = 0.d1d2d3... x 10^(exponent + 1): `digits` has no trailing zero,
// `exponent` is that of the scientific form (d1.d2d3... x 10^exponent).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

bool ReadsBack(const std::string& digits, int exponent, double magnitude) {
    // Appended piece by piece: "." + a string trips GCC 12's false
    // -Wrestrict at -O3 (the Windows build).
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) text.append(".").append(digits, 1);
    text.append("e").append(std::to_string(exponent));
    return std::strtod(text.c_str(), nullptr) == magnitude;
}

// The mantissa of "%.Ne" as one string of digits, with its exponent.
Decimal Nearest(double magnitude, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') d.digits += *p;
    }
    d.exponent = std::atoi(p + 1);
    return d;
}

// One unit in the last place up or down; the exponent moves when the digits
// carry over or run out.
bool Step(Decimal& d, bool up) {
    std::string& s = d.digits;
    if (up) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] == '9') s[--i] = '0';
        if (i == 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i - 1];
        }
        return true;
    }
    std::size_t i = s.size();
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    if (i == 0) return false;
    --s[i - 1];
    if (s[0] == '0') {
        if (s.size() == 1) return false;
        s.erase(0, 1);
        s += '9';
        --d.exponent;
    }
    return true;
}

void TrimZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The shortest digits that read back to `magnitude` (finite, above zero);
// among several of that length, the nearest. The nearest of a length is
// tried first, then its neighbours, which can read back alone next to a
// power of two, where the doubles below lie closer than those above.
Decimal Shortest(double magnitude) {
    for (int precision = 1; precision <= 17; ++precision) {
        Decimal nearest = Nearest(magnitude, precision);
        if (ReadsBack(nearest.digits, nearest.exponent, magnitude)) {
            TrimZeros(nearest);
            return nearest;
        }
        for (const bool up : {true, false}) {
            Decimal next = nearest;
            if (Step(next, up) && next.digits.size() == nearest.digits.size() &&
                ReadsBack(next.digits, next.exponent, magnitude)) {
                TrimZeros(next);
                return next;
            }
        }
    }
    Decimal exact = Nearest(magnitude, 17);
    TrimZeros(exact);
    return exact;
}

std::string Scientific(const Decimal& d) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
    out += d.exponent < 0 ? "e-" : "e+";
    const std::string e = std::to_string(std::abs(d.exponent));
    if (e.size() < 2) out += '0';
    return out + e;
}

std::string Fixed(const Decimal& d, double magnitude) {
    // Past 2^53 every double is a whole number, and the fixed form gives all
    // of its digits, as printf does.
    if (magnitude >= 9007199254740992.0) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    const int size = static_cast<int>(d.digits.size());
    if (d.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (size <= d.exponent + 1)
        return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - size), '0');
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

// printf's %g rule on the shortest digits: scientific when the exponent is
// below -4 or not below the number of digits (at least one), else fixed.
std::string General(const Decimal& d, double magnitude) {
    const int precision = static_cast<int>(d.digits.size());
    if (d.exponent < -4 || d.exponent >= precision) return Scientific(d);
    return Fixed(d, magnitude);
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Infinity, NaN and zero, which have no digits to find; empty for every
// other value.
std::string Special(double value, std::chars_format format) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + (format == std::chars_format::scientific ? "0e+00" : "0");
    return {};
}

std::to_chars_result Convert(char* first, char* last, double value, int format) {
    // format: 0 plain, else a std::chars_format.
    const auto chars = static_cast<std::chars_format>(format);
    const std::string special = Special(value, format == 0 ? std::chars_format::general : chars);
    if (!special.empty()) return Put(first, last, special);
    const std::string sign = value < 0 ? "-" : "";
    const double magnitude = std::fabs(value);
    const Decimal d = Shortest(magnitude);
    std::string text;
    if (format == 0) {
        const std::string fixed = Fixed(d, magnitude);
        const std::string scientific = Scientific(d);
        text = fixed.size() <= scientific.size() ? fixed : scientific;
    } else if (chars == std::chars_format::fixed) {
        text = Fixed(d, magnitude);
    } else if (chars == std::chars_format::scientific) {
        text = Scientific(d);
    } else {
        text = General(d, magnitude);
    }
    return Put(first, last, sign + text);
}

bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = first[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

std::to_chars_result DoubleToChars(char* first, char* last, double value) {
    return Convert(first, last, value, 0);
}

std::to_chars_result DoubleToChars(char* first, char* last, double value,
                                   std::chars_format format) {
    return Convert(first, last, value, static_cast<int>(format));
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod would take blanks, "+" and "0x": from_chars takes none of them.
    const bool word = StartsWithNoCase(p, last, "inf") || StartsWithNoCase(p, last, "nan");
    if (!word) {
        const char* q = p;
        while (q != last && *q >= '0' && *q <= '9') ++q;
        if (q != last && *q == '.') ++q;
        const bool digitBefore = q != p && (*p != '.' || q - p > 1);
        const bool digitAfter = q != last && *q >= '0' && *q <= '9';
        if (!digitBefore && !digitAfter) return {first, std::errc::invalid_argument};
        if (p != last && *p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
            // "0x1" reads as 0 followed by "x1".
            value = *first == '-' ? -0.0 : 0.0;
            return {p + 1, std::errc()};
        }
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double result = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (std::isinf(result) || result == 0)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = result;
    return {stop, std::errc()};
}

}  // namespace quorbel::portable
