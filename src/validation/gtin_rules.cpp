#include "validation/gtin_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "core/ascii.h"
#include "validation/ean13.h"
#include "validation/gtin_rejections.h"

namespace quorbel {

// Generated at build time from data/gs1-prefixes.tsv.
extern const char kGs1PrefixesTsv[];

namespace {

int DigitAt(TextView code, std::size_t i) { return code[i] - u'0'; }

constexpr int kSchemaRejection = 225;

int ParseThreeDigits(std::string_view field) {
    int value = -1;
    if (field.size() != 3) return -1;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return -1;
    return value;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string ThreeDigits(int prefix) {
    std::string text = std::to_string(prefix);
    text.insert(0, 3 - std::min<std::size_t>(3, text.size()), '0');
    return text;
}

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

bool IsSpaceLike(char32_t c) {
    return SpaceName(c) != nullptr || (c >= 0x2000 && c <= 0x200A);
}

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
    const bool plainBlanks = std::all_of(parts.entre.begin(), parts.entre.end(),
                                         [](char32_t c) { return c == U' '; });
    if (parts.entre.empty()) {
        faults.push_back("nenhum espaço entre SEM e GTIN");
    } else if (plainBlanks && parts.entre.size() > 1) {
        faults.push_back(std::to_string(parts.entre.size()) + " espaços entre SEM e GTIN");
    } else if (!plainBlanks) {
        faults.push_back(DistinctNames(parts.entre) + " entre SEM e GTIN");
    }
    if (!parts.depois.empty()) faults.push_back(DistinctNames(parts.depois) + " depois");
    std::string out = "com \"SEM GTIN\" escrito de outra forma (";
    for (std::size_t i = 0; i < faults.size(); ++i) out += (i > 0 ? "; " : "") + faults[i];
    return out + "): escreva exatamente \"SEM GTIN\"";
}

// What keeps any other code from the pattern: its blanks and where they are,
// the characters that are not digits, or, when there are only digits, their
// number.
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
        parts.push_back((one ? "caractere que não é dígito: " : "caracteres que não são dígitos: ") +
                        DistinctNames(others));
    } else if (digits != 8 && (digits < 12 || digits > 14)) {
        parts.push_back(std::to_string(digits) + (digits == 1 ? " dígito" : " dígitos") +
                        " (esperados 8, 12, 13 ou 14)");
    }
    std::string out = "com ";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "; " : "") + parts[i];
    return out;
}

struct FieldRules {
    const char* nome;
    int invalido;
    int semInformacao;
    int prefixo;
};

constexpr FieldRules kCEan{"cEAN", 611, 883, 882};
constexpr FieldRules kCEanTrib{"cEANTrib", 612, 888, 884};

std::string MessageOf(int codigo) { return std::string(GtinRejectionOf(codigo).mensagem); }

void CheckField(TextView code, bool versao4, const FieldRules& field, bool tributavel,
                const PrefixTable& prefixes, std::vector<GtinFinding>& findings) {
    auto add = [&](int codigo, std::string mensagem) {
        findings.push_back({codigo, std::move(mensagem), tributavel});
    };
    if (!MatchesGtinPattern(code, versao4)) {
        std::string fault;
        if (const auto parts = SplitPlaceholder(code)) {
            fault = versao4 ? PlaceholderFault(*parts)
                            : "com \"SEM GTIN\", que só existe a partir do leiaute 4.00 (antes "
                              "dele o produto sem GTIN deixa o campo vazio)";
        } else {
            fault = CodeFault(code);
        }
        add(kSchemaRejection, MessageOf(kSchemaRejection) + ": " + field.nome + " " + fault);
        return;
    }
    if (code.empty()) {
        // Before 4.00 an item without GTIN simply left the field empty.
        if (versao4) add(field.semInformacao, MessageOf(field.semInformacao));
        return;
    }
    if (code == kSemGtin) return;
    if (!IsValidGtin(code)) {
        add(field.invalido, MessageOf(field.invalido));
        return;
    }
    const int prefix = Gs1Prefix(code);
    const PrefixRange* range = prefixes.Find(prefix);
    if (range == nullptr) {
        add(field.prefixo, MessageOf(field.prefixo));
    } else if (range->especial) {
        // Not a rejection of its own: how the authorisation treats these
        // ranges is not settled, so the user is warned instead.
        add(0, std::string("Aviso: ") + field.nome + " com prefixo GS1 de uso especial " +
                   ThreeDigits(prefix) + " (" + range->nome + ")");
    }
}

}  // namespace

PrefixTable PrefixTable::Parse(std::string_view tsv) {
    PrefixTable table;
    bool headerSeen = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < tsv.size()) {
        std::size_t end = tsv.find('\n', start);
        if (end == std::string_view::npos) end = tsv.size();
        std::string_view line = tsv.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const auto fields = SplitTabs(line);
        if (!headerSeen && fields.size() == 4 && fields[0] == "inicio") {
            headerSeen = true;
            continue;
        }
        PrefixRange range;
        const bool ok = fields.size() == 4 &&
                        (range.inicio = ParseThreeDigits(fields[0])) >= 0 &&
                        (range.fim = ParseThreeDigits(fields[1])) >= range.inicio &&
                        (fields[2] == "0" || fields[2] == "1");
        if (!ok) {
            throw std::invalid_argument("tabela de prefixos GS1, linha " +
                                        std::to_string(lineNumber) + ": linha malformada");
        }
        range.especial = fields[2] == "1";
        range.nome = std::string(fields[3]);
        table.m_ranges.push_back(std::move(range));
    }
    return table;
}

const PrefixTable& PrefixTable::Embedded() {
    static const PrefixTable table = Parse(kGs1PrefixesTsv);
    return table;
}

const PrefixRange* PrefixTable::Find(int prefix) const {
    for (const PrefixRange& range : m_ranges) {
        if (prefix >= range.inicio && prefix <= range.fim) return &range;
    }
    return nullptr;
}

bool IsGtinShape(TextView code) {
    const std::size_t n = code.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) return false;
    return std::all_of(code.begin(), code.end(), IsAsciiDigit<char16_t>);
}

bool IsValidGtin(TextView code) {
    if (!IsGtinShape(code)) return false;
    return GtinCheckDigit(code.substr(0, code.size() - 1)) == DigitAt(code, code.size() - 1);
}

int Gs1Prefix(TextView code) {
    if (!IsGtinShape(code)) return -1;
    // Leading zeros only pad a shorter GTIN: a GTIN-8 padded to 12, 13 or 14
    // digits is that GTIN-8.
    const std::size_t padding = code.size() - 8;
    if (padding > 0 && code.find_first_not_of(u'0') >= padding) code.remove_prefix(padding);
    std::size_t first = 0;
    switch (code.size()) {
        case 12:
            // The 13-digit form has a zero in front: its prefix is "0" and the
            // code's first two digits.
            return DigitAt(code, 0) * 10 + DigitAt(code, 1);
        case 14:
            first = 1;  // the indicator digit is not part of the prefix
            break;
        default:
            break;
    }
    return DigitAt(code, first) * 100 + DigitAt(code, first + 1) * 10 + DigitAt(code, first + 2);
}

bool MatchesGtinPattern(TextView code, bool versao4) {
    if (code.empty()) return true;
    if (code == kSemGtin) return versao4;
    const std::size_t n = code.size();
    return (n == 8 || (n >= 12 && n <= 14)) &&
           std::all_of(code.begin(), code.end(), IsAsciiDigit<char16_t>);
}

bool IsMisspeltSemGtin(TextView code) {
    return code != kSemGtin && SplitPlaceholder(code).has_value();
}

std::vector<GtinFinding> CheckGtinRules(TextView cEAN, TextView cEANTrib, bool versao4,
                                        const PrefixTable& prefixes, bool servico) {
    std::vector<GtinFinding> findings;
    CheckField(cEAN, versao4, kCEan, false, prefixes, findings);
    CheckField(cEANTrib, versao4, kCEanTrib, true, prefixes, findings);
    if (versao4) {
        auto missing = [](TextView code) { return code.empty() || code == kSemGtin; };
        if (IsValidGtin(cEAN) && missing(cEANTrib)) {
            findings.push_back({885, MessageOf(885), false});
        } else if (IsValidGtin(cEANTrib) && missing(cEAN)) {
            findings.push_back({886, MessageOf(886), true});
        }
        // A service has no GTIN: both fields must hold the placeholder. A
        // field the schema refuses has had its only finding.
        const bool eanNotPlaceholder = MatchesGtinPattern(cEAN, true) && cEAN != kSemGtin;
        const bool tribNotPlaceholder = MatchesGtinPattern(cEANTrib, true) && cEANTrib != kSemGtin;
        if (servico && (eanNotPlaceholder || tribNotPlaceholder)) {
            findings.push_back({887, MessageOf(887), !eanNotPlaceholder});
        }
    }
    return findings;
}

}  // namespace quorbel
