#include "reader/field_values.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "core/ascii.h"
#include "core/errors.h"

namespace quorbel {
namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFF;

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

// A hexadecimal reference runs from "&#x" to the first ";" after it, or to
// the end of the text when there is none; every copy of it is replaced, and
// the search restarts because a decoded "&" may open a new reference.
Text DecodeHexReferences(Text text) {
    for (auto a = text.find(u"&#x"); a != Text::npos; a = text.find(u"&#x")) {
        const auto semicolon = text.find(u';', a);
        const std::size_t end = semicolon == Text::npos ? text.size() : semicolon + 1;
        const Text reference = text.substr(a, end - a);
        const Text digits = ReplaceAll(ReplaceAll(reference, u"&#x", u""), u";", u"");
        text = ReplaceAll(std::move(text), reference, HexToAscii(digits));
    }
    return text;
}

// Sign, digits with at most one ".", optional exponent; at least one digit.
bool IsDecimalNumber(TextView s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

Text ReverterFiltroTextoXML(TextView aTexto) {
    if (aTexto.find(u'&') == TextView::npos) return Trim(aTexto);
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

Text OnlyNumber(TextView AValue) { return SomenteNumeros(AValue); }

bool EstaVazio(TextView AValue) { return AValue.empty(); }

double StringToFloat(TextView NumString) {
    // The engine's number format uses "." as its decimal separator, so a
    // comma is turned into one.
    Text text = Trim(NumString);
    for (auto& c : text)
        if (c == u',') c = u'.';
    if (!IsDecimalNumber(text)) throw InvalidFloatError(text);
    // from_chars is locale-free and takes no "+".
    std::string ascii(text.begin() + (text[0] == u'+' ? 1 : 0), text.end());
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number.
        const auto e = ascii.find_first_of("eE");
        if (e == std::string::npos || ascii[e + 1] != '-') throw InvalidFloatError(text);
        return ascii[0] == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != ascii.data() + ascii.size()) throw InvalidFloatError(text);
    return value;
}

double StringToFloatDef(TextView NumString, double DefaultValue) {
    if (EstaVazio(NumString)) return DefaultValue;
    try {
        return StringToFloat(NumString);
    } catch (...) {
        return DefaultValue;
    }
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
