#include "reader/field_values.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/ascii.h"
#include "core/double_chars.h"
#include "core/errors.h"

namespace quorbel {
namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFF;

// Whole numbers up to 2^53 and the powers of ten up to 10^22 (5^22 < 2^53)
// are doubles exactly, so one division of the one by the other is correctly
// rounded: it gives what from_chars gives. That holds only when double
// arithmetic is done in double, not in a wider format.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
// A plain decimal has at most 19 digits (so at most 19 decimals): below
// 10^19 < 2^64, their whole number cannot overflow as it is read.
constexpr std::ptrdiff_t kMostPlainDigits = 19;
constexpr std::array<double, kMostPlainDigits + 1> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

bool IsCharacterCode(char32_t code) {
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// Authority files write accents as "&#199;"; only references that name a
// character are decoded, anything else stays as the issuer wrote it. The
// decoded characters are not scanned again.
Text DecodeDecimalReferences(Text text) {
    auto a = text.find(u"&#");
    if (a == Text::npos) return text;
    Text out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (a != Text::npos) {
        std::size_t k = a + 2;
        char32_t code = 0;
        while (k < text.size() && IsAsciiDigit(text[k])) {
            if (code <= 0x10FFFF) code = code * 10 + (text[k] - u'0');
            ++k;
        }
        if (k > a + 2 && k < text.size() && text[k] == u';' && IsCharacterCode(code)) {
            out.append(text, copied, a - copied);
            AppendCodePoint(out, code);
            copied = k + 1;
            a = text.find(u"&#", copied);
        } else {
            a = text.find(u"&#", a + 1);
        }
    }
    out.append(text, copied, Text::npos);
    return out;
}

// The length of a reference written "&#x", hexadecimal digits, ";" at `at`;
// 0 when the text there is written any other way.
std::size_t PlainHexReferenceLength(TextView text, std::size_t at) {
    std::size_t k = at + 3;
    while (k < text.size() && HexDigitValue(text[k]) >= 0) ++k;
    return k < text.size() && text[k] == u';' ? k + 1 - at : 0;
}

// A decoded character that no reference is made of: it can neither complete
// a reference with the text around it nor turn up inside another one.
bool IsInert(TextView decoded) {
    if (decoded.empty()) return false;
    for (const char16_t c : decoded)
        if (c == u'&' || c == u'#' || c == u'x' || c == u';' || HexDigitValue(c) >= 0) return false;
    return true;
}

// `text` with every copy of the plain references in `decoded` replaced by
// its character. Plain references cannot overlap one another and inert
// characters cannot make new ones, so one pass does what replacing them one
// reference after another would.
Text ReplaceDecoded(TextView text, const std::unordered_set<Text>& decoded) {
    Text out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (auto b = Find(text, u"&#x"); b != Text::npos; b = Find(text, u"&#x", b + 1)) {
        const std::size_t length = PlainHexReferenceLength(text, b);
        if (length == 0 || !decoded.contains(Text(text.substr(b, length)))) continue;
        out.append(text, copied, b - copied);
        out += HexToAscii(text.substr(b + 3, length - 4));
        copied = b + length;
        b = copied - 1;
    }
    out.append(text, copied, Text::npos);
    return out;
}

// Sign, digits with at most one ".", optional exponent; at least one digit.
bool IsDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == s.size();
}

// The power of ten of a number written well and not zero, about: 0 for
// 1 to 9.9, 2 for 100, -3 for 0.001; enough to tell a number too large for a
// double from one too small. Exponents are clamped far beyond that range.
long long DecimalMagnitude(std::string_view number) {
    std::size_t i = number[0] == '-' ? 1 : 0;
    long long integerDigits = 0;
    long long leadingZeros = 0;
    bool significant = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        significant = significant || number[i] != '0';
        if (significant) ++integerDigits;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (significant) continue;
            if (number[i] != '0')
                significant = true;
            else
                ++leadingZeros;
        }
    }
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000LL);
        if (negative) exponent = -exponent;
    }
    return (integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1)) + exponent;
}

}  // namespace

// Done so one reference at a time, a text of many distinct references takes
// time quadratic in their number. The common reference, "&#x" + digits + ";"
// for a character that takes no part in references, is decoded where it
// stands instead: its later copies are met and decoded alike further on.
// Anything else (no ";", "&#x" inside, an empty code, a decoded "&", "#",
// "x", ";" or hexadecimal digit) takes the full step on the whole text, with
// the copies of the references decoded so far replaced first; the result and
// the error raised are the same.
Text DecodeHexReferences(Text text) {
    auto a = Find(text, u"&#x");
    if (a == Text::npos) return text;
    Text out;  // done: holds no "&#x"
    std::size_t copied = 0;
    // References decoded where they stood since text was last rewritten;
    // their copies further on are still in text.
    std::unordered_set<Text> decoded;
    while (a != Text::npos) {
        if (const std::size_t length = PlainHexReferenceLength(text, a)) {
            Text character = HexToAscii(TextView(text).substr(a + 3, length - 4));
            if (IsInert(character)) {
                out.append(text, copied, a - copied);
                out += character;
                decoded.emplace(text, a, length);
                copied = a + length;
                a = Find(text, u"&#x", copied);
                continue;
            }
        }
        text = out + ReplaceDecoded(TextView(text).substr(copied), decoded);
        a = Find(text, u"&#x", out.size());
        decoded.clear();
        const auto semicolon = text.find(u';', a);
        const std::size_t end = semicolon == Text::npos ? text.size() : semicolon + 1;
        const Text reference = text.substr(a, end - a);
        const Text digits = ReplaceAll(ReplaceAll(reference, u"&#x", u""), u";", u"");
        text = ReplaceAll(std::move(text), reference, HexToAscii(digits));
        // The text before the reference is unchanged and held none: a new
        // one can only begin in its last two characters.
        copied = a >= 2 ? a - 2 : 0;
        out.assign(text, 0, copied);
        a = Find(text, u"&#x", copied);
    }
    out.append(text, copied, Text::npos);
    return out;
}

Text ReverterFiltroTextoXML(TextView aTexto) {
    if (const auto plain = RevertedWithoutEscapes(aTexto)) return Text(*plain);
    Text text(aTexto);
    // The ampersand goes first on purpose: "&amp;lt;" is reverted twice.
    text = ReplaceAll(std::move(text), u"&amp;", u"&");
    text = ReplaceAll(std::move(text), u"&lt;", u"<");
    text = ReplaceAll(std::move(text), u"&gt;", u">");
    text = ReplaceAll(std::move(text), u"&quot;", u"\"");
    text = ReplaceAll(std::move(text), u"&#39;", u"'");
    text = DecodeHexReferences(std::move(text));
    text = DecodeDecimalReferences(std::move(text));
    return Trim(text);
}

Text SomenteNumeros(TextView s) {
    Text out;
    for (const char16_t c : s)
        if (IsAsciiDigit(c)) out += c;
    return out;
}

std::int32_t ValueOfDigits(TextView s) {
    // As TryStrToInt reads the digits SomenteNumeros keeps: leading zeros
    // count for nothing, a value past int32 is none.
    std::int64_t value = 0;
    for (const char16_t c : s) {
        if (!IsAsciiDigit(c)) continue;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(value);
}

Text OnlyNumber(TextView AValue) { return SomenteNumeros(AValue); }

bool EstaVazio(TextView AValue) { return AValue.empty(); }

bool ReadPlainDecimal(TextView text, double& value) {
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    const bool negative = p != end && *p == u'-';
    if (p != end && (negative || *p == u'+')) ++p;
    // Longer texts (many leading zeros, say) take the general path.
    const char16_t* const digits = p;
    if (end - digits > kMostPlainDigits + 1) return false;
    std::uint64_t whole = 0;
    const char16_t* separator = nullptr;
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(*p) - u'0';
        if (digit <= 9) {
            whole = whole * 10 + digit;
        } else if ((*p == u'.' || *p == u',') && !separator) {
            separator = p;
        } else {
            return false;
        }
    }
    // A sign or a separator alone is no number; twenty digits may have
    // wrapped around as they were read.
    const std::ptrdiff_t digitCount = (p - digits) - (separator ? 1 : 0);
    if (digitCount == 0 || digitCount > kMostPlainDigits) return false;
    if (whole > kExactWhole) return false;
    const auto decimals = static_cast<std::size_t>(separator ? end - separator - 1 : 0);
    const double magnitude = static_cast<double>(whole) / kExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

DecimalRead ReadDecimal(TextView NumString, double& value) {
    // Amounts, quantities and rates are plain decimals of a few digits: read
    // exactly without the general path.
    if (ReadPlainDecimal(TrimView(NumString), value)) return DecimalRead::Number;
    return ReadDecimalByChars(NumString, value);
}

DecimalRead ReadDecimalByChars(TextView NumString, double& value) {
    value = 0;
    const TextView text = TrimView(NumString);
    // The engine's number format uses "." as its decimal separator, so a
    // comma is taken as one. Only ASCII can make a number: anything else
    // fails as it would in the number's own check.
    std::array<char, 64> local;
    std::string heap;
    char* ascii = local.data();
    if (text.size() > local.size()) {
        heap.resize(text.size());
        ascii = heap.data();
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c > 0x7F) return DecimalRead::NotANumber;
        ascii[i] = c == u',' ? '.' : static_cast<char>(c);
    }
    const std::string_view number(ascii, text.size());
    if (!IsDecimalNumber(number)) return DecimalRead::NotANumber;
    // from_chars is locale-free and takes no "+".
    const std::string_view digits = number.substr(number[0] == '+' ? 1 : 0);
    const auto [end, error] = DoubleFromChars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number.
        value = 0;
        if (DecimalMagnitude(digits) > 0) return DecimalRead::TooLarge;
        if (digits[0] == '-') value = -0.0;
        return DecimalRead::Number;
    }
    if (error != std::errc() || end != digits.data() + digits.size()) {
        value = 0;
        return DecimalRead::NotANumber;
    }
    return DecimalRead::Number;
}

double StringToFloat(TextView NumString) {
    double value = 0;
    if (ReadDecimal(NumString, value) == DecimalRead::Number) return value;
    Text text = Trim(NumString);
    for (auto& c : text)
        if (c == u',') c = u'.';
    throw InvalidFloatError(text);
}

bool ExceedsDouble(TextView NumString) {
    double value = 0;
    return ReadDecimal(NumString, value) == DecimalRead::TooLarge;
}

double StringToFloatDef(TextView NumString, double DefaultValue) {
    if (EstaVazio(NumString)) return DefaultValue;
    double value = 0;
    return ReadDecimal(NumString, value) == DecimalRead::Number ? value : DefaultValue;
}

std::size_t RetornarPosEx(TextView SubStr, TextView S, std::size_t Offset) {
    return Pos(SubStr, S, Offset == 0 ? 1 : Offset);
}

Text HexToAscii(TextView Texto) {
    if (Texto.empty()) return {};
    char32_t code = 0;
    for (const char16_t c : Texto) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            code = kNotACharacter;
            break;
        }
        code = code * 16 + static_cast<char32_t>(digit);
        if (code > 0x10FFFF) break;
    }
    if (!IsCharacterCode(code)) throw InvalidIntegerError(Text(u"$") + Text(Texto));
    Text out;
    AppendCodePoint(out, code);
    return out;
}

}  // namespace quorbel
