#include "validation/gtin_rules.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/ascii.h"
#include "validation/ean13.h"

namespace quorbel {

// Generated at build time from data/gs1-prefixes.tsv.
extern const char kGs1PrefixesTsv[];

namespace {

int DigitAt(TextView code, std::size_t i) { return code[i] - u'0'; }

// The blanks and line breaks of XML text.
bool IsXmlBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A field that does not match its schema pattern.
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

struct FieldTexts {
    const char* invalido;
    const char* semInformacao;
    const char* prefixo;
    const char* nome;
    const char* espacos;
    int codigoInvalido;
    int codigoSemInformacao;
    int codigoPrefixo;
};

constexpr FieldTexts kCEan{"GTIN (cEAN) inválido", "GTIN (cEAN) sem informação",
                           "GTIN (cEAN) com prefixo inválido", "cEAN",
                           "Rejeição: Falha no Schema XML: cEAN com espaços ou quebras de linha",
                           611, 883, 882};
constexpr FieldTexts kCEanTrib{"GTIN da unidade tributável (cEANTrib) inválido",
                               "GTIN da unidade tributável (cEANTrib) sem informação",
                               "GTIN da unidade tributável (cEANTrib) com prefixo inválido",
                               "cEANTrib",
                               "Rejeição: Falha no Schema XML: cEANTrib com espaços ou quebras "
                               "de linha",
                               612, 888, 884};

std::string ThreeDigits(int prefix) {
    std::string text = std::to_string(prefix);
    text.insert(0, 3 - std::min<std::size_t>(3, text.size()), '0');
    return text;
}

void CheckField(TextView code, bool versao4, const FieldTexts& texts, bool tributavel,
                const PrefixTable& prefixes, std::vector<GtinFinding>& findings) {
    auto add = [&](int codigo, std::string mensagem) {
        findings.push_back({codigo, std::move(mensagem), tributavel});
    };
    if (code.empty()) {
        // Before 4.00 an item without GTIN simply left the field empty.
        if (versao4) add(texts.codigoSemInformacao, texts.semInformacao);
        return;
    }
    if (code == kSemGtin) {
        if (!versao4) add(texts.codigoInvalido, texts.invalido);
        return;
    }
    // The schema keeps every blank of these fields and allows none, whatever
    // the version: a blank around the code, or inside one, fails the invoice
    // before any GTIN rule. A placeholder misspelt with blanks inside it is
    // told as such below.
    const bool blankAround = IsXmlBlank(code.front()) || IsXmlBlank(code.back());
    if (blankAround || (std::any_of(code.begin(), code.end(), IsXmlBlank) && !IsMisspeltSemGtin(code))) {
        add(kSchemaRejection, texts.espacos);
        return;
    }
    if (!IsValidGtin(code)) {
        if (versao4 && IsMisspeltSemGtin(code)) {
            add(texts.codigoInvalido,
                std::string(texts.invalido) + ": \"SEM GTIN\" deve ser escrito exatamente assim");
        } else {
            add(texts.codigoInvalido, texts.invalido);
        }
        return;
    }
    const int prefix = Gs1Prefix(code);
    const PrefixRange* range = prefixes.Find(prefix);
    if (range == nullptr) {
        add(texts.codigoPrefixo, texts.prefixo);
    } else if (range->especial) {
        // Not a rejection of its own: how the authorisation treats these
        // ranges is not settled, so the user is warned instead.
        add(0, std::string("Aviso: ") + texts.nome + " com prefixo GS1 de uso especial " +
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

bool IsMisspeltSemGtin(TextView code) {
    if (code == kSemGtin) return false;
    Text squeezed;
    for (char16_t c : UpperAscii(code)) {
        if (c > u' ') squeezed += c;
    }
    return squeezed == u"SEMGTIN";
}

std::vector<GtinFinding> CheckGtinRules(TextView cEAN, TextView cEANTrib, bool versao4,
                                        const PrefixTable& prefixes, bool servico) {
    std::vector<GtinFinding> findings;
    CheckField(cEAN, versao4, kCEan, false, prefixes, findings);
    CheckField(cEANTrib, versao4, kCEanTrib, true, prefixes, findings);
    if (versao4) {
        auto missing = [](TextView code) { return code.empty() || code == kSemGtin; };
        if (IsValidGtin(cEAN) && missing(cEANTrib)) {
            findings.push_back(
                {885, "GTIN informado, mas não informado o GTIN da unidade tributável", false});
        } else if (IsValidGtin(cEANTrib) && missing(cEAN)) {
            findings.push_back(
                {886, "GTIN da unidade tributável informado, mas não informado o GTIN", true});
        }
        // A service has no GTIN: both fields must hold the placeholder.
        if (servico && (cEAN != kSemGtin || cEANTrib != kSemGtin)) {
            findings.push_back({887, "Item de Serviço e informado GTIN diferente de SEM GTIN",
                                cEAN == kSemGtin});
        }
    }
    return findings;
}

}  // namespace quorbel
