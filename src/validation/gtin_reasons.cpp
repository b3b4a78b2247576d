#include "validation/gtin_reasons.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/ascii.h"
#include "validation/ean13.h"
#include "validation/gtin_rules.h"

namespace quorbel {

namespace {

// The code points of a text; a lone surrogate stands for itself.
std::vector<char32_t> CodePoints(TextView text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(c);
        }
    }
    return points;
}

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// The blanks of XML text and the characters that look like a blank, or like
// nothing, where a code is typed or pasted: none of them is a digit.
const char* SpaceName(char32_t c) {
    static constexpr struct {
        char32_t c;
        const char* nome;
    } kSpaces[] = {
        {U' ', "espaço"},
        {U'\t', "tabulação"},
        {U'\n', "quebra de linha (LF)"},
        {U'\r', "retorno de carro (CR)"},
        {0x00A0, "espaço não separável (U+00A0)"},
        {0x1680, "espaço ogâmico (U+1680)"},
        {0x2007, "espaço de algarismo (U+2007)"},
        {0x200B, "espaço de largura zero (U+200B)"},
        {0x200C, "separador de largura zero (U+200C)"},
        {0x200D, "juntor de largura zero (U+200D)"},
        {0x2028, "separador de linha (U+2028)"},
        {0x2029, "separador de parágrafo (U+2029)"},
        {0x202F, "espaço estreito não separável (U+202F)"},
        {0x205F, "espaço matemático (U+205F)"},
        {0x2060, "juntor de palavras (U+2060)"},
        {0x3000, "espaço ideográfico (U+3000)"},
        {0xFEFF, "marca de ordem de bytes (U+FEFF)"},
    };
    for (const auto& space : kSpaces)
        if (space.c == c) return space.nome;
    return nullptr;
}

bool IsSpaceLike(char32_t c) { return SpaceName(c) != nullptr || (c >= 0x2000 && c <= 0x200A); }

// How a reason names a character: a blank by its name and code point, a
// control character by its code point, any other in quotes ("A", "７" with its
// code point when it is not ASCII).
std::string CharacterName(char32_t c) {
    if (const char* nome = SpaceName(c)) return nome;
    if (c >= 0x2000 && c <= 0x200A) return "espaço tipográfico (" + CodePointName(c) + ")";
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return "caractere de controle " + CodePointName(c);
    if (c >= 0xD800 && c <= 0xDFFF) return "metade de um par substituto " + CodePointName(c);
    Text text;
    AppendCodePoint(text, c);
    // Appended piece by piece: "\"" + a string trips GCC 12's false
    // -Wrestrict at -O3 (the Windows build).
    std::string quoted = "\"";
    quoted.append(ToUtf8(text)).append("\"");
    if (c > 0x7F) quoted += " (" + CodePointName(c) + ")";
    return quoted;
}

// "a", "a e b", "a, b e c".
std::string JoinList(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " e " : ", ";
        out += items[i];
    }
    return out;
}

// The names of the distinct characters, in the order they first come.
std::string DistinctNames(const std::vector<char32_t>& characters, std::size_t limit = 5) {
    std::vector<char32_t> distinct;
    for (const char32_t c : characters)
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < distinct.size() && i < limit; ++i)
        names.push_back(CharacterName(distinct[i]));
    if (distinct.size() > limit) names.push_back("outros");
    return JoinList(names);
}

// A text that reads as "SEM GTIN" once letter case and the separators between
// and around the two words are set aside, cut at the words.
struct PlaceholderParts {
    std::vector<char32_t> antes;
    std::vector<char32_t> entre;
    std::vector<char32_t> depois;
    bool minusculas = false;
};

bool IsPlaceholderSeparator(char32_t c) {
    return IsSpaceLike(c) || c == U'-' || c == U'_' || c == U'.';
}

std::optional<PlaceholderParts> SplitPlaceholder(TextView code) {
    const std::vector<char32_t> points = CodePoints(code);
    PlaceholderParts parts;
    std::size_t i = 0;
    auto separators = [&](std::vector<char32_t>& into) {
        while (i < points.size() && IsPlaceholderSeparator(points[i])) into.push_back(points[i++]);
    };
    auto word = [&](std::u32string_view letters) {
        for (const char32_t letter : letters) {
            if (i >= points.size() || UpperAsciiChar(points[i]) != letter) return false;
            parts.minusculas = parts.minusculas || points[i] != letter;
            ++i;
        }
        return true;
    };
    separators(parts.antes);
    if (!word(U"SEM")) return std::nullopt;
    separators(parts.entre);
    if (!word(U"GTIN")) return std::nullopt;
    separators(parts.depois);
    if (i != points.size()) return std::nullopt;
    return parts;
}

// What keeps a placeholder written another way from being "SEM GTIN".
std::string PlaceholderFault(const PlaceholderParts& parts) {
    std::vector<std::string> faults;
    if (parts.minusculas) faults.push_back("letras minúsculas");
    if (!parts.antes.empty()) faults.push_back(DistinctNames(parts.antes) + " antes");
    const bool plainBlanks =
        std::all_of(parts.entre.begin(), parts.entre.end(), [](char32_t c) { return c == U' '; });
    if (parts.entre.empty()) {
        faults.push_back("nenhum espaço entre SEM e GTIN");
    } else if (plainBlanks && parts.entre.size() > 1) {
        faults.push_back(std::to_string(parts.entre.size()) + " espaços entre SEM e GTIN");
    } else if (!plainBlanks) {
        faults.push_back(DistinctNames(parts.entre) + " entre SEM e GTIN");
    }
    if (!parts.depois.empty()) faults.push_back(DistinctNames(parts.depois) + " depois");
    std::string out = "\"SEM GTIN\" escrito de outra forma (";
    for (std::size_t i = 0; i < faults.size(); ++i) out += (i > 0 ? "; " : "") + faults[i];
    return out + "): escreva exatamente \"SEM GTIN\"";
}

// What keeps any other code from the pattern: its blanks and where they are,
// the characters that are not digits, or, when there are only digits, their
// number ("espaço no fim; caractere que não é dígito: \"A\"").
std::string CodeFault(TextView code) {
    const std::vector<char32_t> points = CodePoints(code);
    const auto first = std::find_if_not(points.begin(), points.end(), IsSpaceLike);
    if (first == points.end()) return "só com " + DistinctNames(points);
    const auto lead = static_cast<std::size_t>(first - points.begin());
    const auto trail = static_cast<std::size_t>(
        std::find_if_not(points.rbegin(), points.rend(), IsSpaceLike).base() - points.begin());

    std::vector<std::string> parts;
    std::vector<char32_t> spaces;
    for (const char32_t c : points)
        if (IsSpaceLike(c) && std::find(spaces.begin(), spaces.end(), c) == spaces.end())
            spaces.push_back(c);
    for (const char32_t space : spaces) {
        bool inicio = false, meio = false, fim = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i] != space) continue;
            inicio = inicio || i < lead;
            fim = fim || i >= trail;
            meio = meio || (i >= lead && i < trail);
        }
        std::vector<std::string> where;
        if (inicio) where.push_back("no início");
        if (meio) where.push_back("no meio");
        if (fim) where.push_back("no fim");
        parts.push_back(CharacterName(space) + " " + JoinList(where));
    }
    std::vector<char32_t> others;
    std::size_t digits = 0;
    for (const char32_t c : points) {
        if (IsAsciiDigit(c)) {
            ++digits;
        } else if (!IsSpaceLike(c)) {
            others.push_back(c);
        }
    }
    if (!others.empty()) {
        const bool one = std::count(others.begin(), others.end(), others.front()) ==
                         static_cast<std::ptrdiff_t>(others.size());
        parts.push_back(
            (one ? "caractere que não é dígito: " : "caracteres que não são dígitos: ") +
            DistinctNames(others));
    } else if (digits != 8 && (digits < 12 || digits > 14)) {
        parts.push_back(std::to_string(digits) + (digits == 1 ? " dígito" : " dígitos") +
                        " (esperados 8, 12, 13 ou 14)");
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "; " : "") + parts[i];
    return out;
}

std::string ThreeDigits(int prefix) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", prefix);
    return text;
}

}  // namespace

bool IsMisspeltSemGtin(TextView code) {
    return code != kSemGtin && SplitPlaceholder(code).has_value();
}

std::string PatternFault(TextView code, bool versao4) {
    const auto parts = SplitPlaceholder(code);
    if (!parts) return CodeFault(code);
    if (versao4) return PlaceholderFault(*parts);
    return "\"SEM GTIN\", que só existe a partir do leiaute 4.00 (antes dele o produto sem "
           "GTIN deixa o campo vazio)";
}

std::string CheckDigitFault(TextView code) {
    const int written = code.back() - u'0';
    const int correct = GtinCheckDigit(code.substr(0, code.size() - 1));
    return "dígito verificador " + std::to_string(written) + ", o correto é " +
           std::to_string(correct);
}

std::string Ean13Fault(TextView code) {
    if (code == kSemGtin) return "\"SEM GTIN\": produto sem código de barras, não um EAN-13";
    if (!std::all_of(code.begin(), code.end(), IsAsciiDigit<char16_t>)) {
        return PatternFault(code, true);
    }
    if (code.size() == 13) return CheckDigitFault(code);
    const std::string digits =
        std::to_string(code.size()) + (code.size() == 1 ? " dígito" : " dígitos");
    std::string out = digits + " (o EAN-13 tem 13)";
    if (IsValidGtin(code)) out += ": é um GTIN-" + std::to_string(code.size()) + " válido";
    return out;
}

std::string UnknownPrefixFault(int prefix) {
    return "prefixo GS1 " + ThreeDigits(prefix) + " fora da tabela publicada";
}

std::string SpecialPrefixFault(int prefix, const std::string& nome) {
    return "prefixo GS1 de uso especial " + ThreeDigits(prefix) + " (" + nome + ")";
}

}  // namespace quorbel
