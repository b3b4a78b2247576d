/*
 * Applies the authorisation's GTIN rules to an item's cEAN and cEANTrib. CheckField runs one field
 * through a chain in which the first failing step gives that field's only finding and stops: the
 * schema pattern, the empty field, the placeholder, the check digit, then the GS1 prefix.
 * CheckGtinRules checks cEAN first, then cEANTrib, and for 4.00 documents adds the pair and
 * service rules. Prefix ranges come from a tab-separated table built into the program, which is
 * parsed once on first use. Messages are taken from kGtinRejections by code.
 */
#include "validation/gtin_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "core/ascii.h"
#include "validation/ean13.h"
#include "validation/gtin_reasons.h"
#include "validation/gtin_rejections.h"

namespace quorbel {

// Generated at build time from data/gs1-prefixes.tsv.
extern const char kGs1PrefixesTsv[];

namespace {

// Expects an ASCII digit at i; callers first check the shape.
int DigitAt(TextView code, std::size_t i) { return code[i] - u'0'; }

constexpr int kSchemaRejection = 225;

// Gives -1 unless the field is exactly three characters read whole as a number. For example, "7"
// and "07a" both give -1.
int ParseThreeDigits(std::string_view field) {
    int value = -1;
    if (field.size() != 3) return -1;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size()) return -1;
    return value;
}

// "a\tb" gives {"a","b"}. An empty line gives one empty field, and a trailing tab gives a trailing
// empty field.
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

struct FieldRules {
    const char* nome;
    int invalido;
    int semInformacao;
    int prefixo;
};

// Each field has its own codes: cEAN uses 611 for the check digit, 883 when empty and 882 for the
// prefix.
constexpr FieldRules kCEan{"cEAN", 611, 883, 882};
constexpr FieldRules kCEanTrib{"cEANTrib", 612, 888, 884};

std::string MessageOf(int codigo) { return std::string(GtinRejectionOf(codigo).mensagem); }

void CheckField(TextView code, bool versao4, const FieldRules& field, bool tributavel,
                const PrefixTable& prefixes, std::vector<GtinFinding>& findings) {
    auto add = [&](int codigo, std::string mensagem, std::string motivo) {
        findings.push_back({codigo, std::move(mensagem), tributavel, std::move(motivo)});
    };
    // A code the schema refuses gets only the 225 finding, and the later rules never see it.
    if (!MatchesGtinPattern(code, versao4)) {
        std::string fault = PatternFault(code, versao4);
        // "cEAN com 11 dígitos", "cEAN só com espaço".
        const char* joint = fault.rfind("só ", 0) == 0 ? " " : " com ";
        std::string mensagem = MessageOf(kSchemaRejection) + ": " + field.nome + joint + fault;
        add(kSchemaRejection, std::move(mensagem), std::move(fault));
        return;
    }
    // Empty passes the pattern in every version.
    if (code.empty()) {
        // Before 4.00 an item without GTIN simply left the field empty.
        if (versao4) {
            add(field.semInformacao, MessageOf(field.semInformacao),
                "campo vazio: um produto sem código de barras traz \"SEM GTIN\"");
        }
        return;
    }
    // The placeholder reaches this point only in 4.00, because the pattern refuses it in older
    // documents.
    if (code == kSemGtin) return;
    // Having passed the pattern, the code here is 8, 12, 13 or 14 ASCII digits, so only its check
    // digit can fail.
    if (!IsValidGtin(code)) {
        add(field.invalido, MessageOf(field.invalido), CheckDigitFault(code));
        return;
    }
    const int prefix = Gs1Prefix(code);
    const PrefixRange* range = prefixes.Find(prefix);
    if (range == nullptr) {
        add(field.prefixo, MessageOf(field.prefixo), UnknownPrefixFault(prefix));
    } else if (range->especial) {
        // Not a rejection of its own: how the authorisation treats these
        // ranges is not settled, so the user is warned instead.
        std::string motivo = SpecialPrefixFault(prefix, range->nome);
        std::string mensagem = "Aviso: ";
        mensagem.append(field.nome).append(" com ").append(motivo);
        // Code 0 marks a warning, not a rejection.
        add(0, std::move(mensagem), std::move(motivo));
    }
}

// "vazio" or "\"SEM GTIN\"": how a field of the pair lacks its GTIN.
std::string Missing(TextView code) { return code.empty() ? "vazio" : "\"SEM GTIN\""; }

}  // namespace

// Splits the text at LF, drops a trailing CR, and skips blank lines and lines starting with '#'.
// The first four-field line starting with "inicio" is taken as the header, and only once.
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
        // A range needs four fields: inicio from 000 to 999, fim no lower than inicio, and a flag
        // of "0" or "1". Any other line throws, giving its 1-based number, which counts comment
        // lines too.
        const bool ok = fields.size() == 4 && (range.inicio = ParseThreeDigits(fields[0])) >= 0 &&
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
    // Parsed on the first call only. A malformed table would throw from that first call.
    static const PrefixTable table = Parse(kGs1PrefixesTsv);
    return table;
}

// Linear search: when ranges overlap, the first one listed wins.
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
    // "00000096385074" has 6 digits of padding and its first nonzero digit at index 6, so it
    // becomes "96385074", with prefix 963.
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
    // For "7891234567895" this gives 789. For a 14-digit code, the prefix is taken from digits 2
    // to 4.
    return DigitAt(code, first) * 100 + DigitAt(code, first + 1) * 10 + DigitAt(code, first + 2);
}

// Empty matches in every version and "SEM GTIN" only in 4.00. Anything else must be 8 or 12 to 14
// ASCII digits.
bool MatchesGtinPattern(TextView code, bool versao4) {
    if (code.empty()) return true;
    if (code == kSemGtin) return versao4;
    const std::size_t n = code.size();
    return (n == 8 || (n >= 12 && n <= 14)) &&
           std::all_of(code.begin(), code.end(), IsAsciiDigit<char16_t>);
}

std::vector<GtinFinding> CheckGtinRules(TextView cEAN, TextView cEANTrib, bool versao4,
                                        const PrefixTable& prefixes, bool servico) {
    std::vector<GtinFinding> findings;
    CheckField(cEAN, versao4, kCEan, false, prefixes, findings);
    CheckField(cEANTrib, versao4, kCEanTrib, true, prefixes, findings);
    if (versao4) {
        auto missing = [](TextView code) { return code.empty() || code == kSemGtin; };
        // The else keeps it to at most one of 885 and 886. The flag says which field the finding
        // is about.
        if (IsValidGtin(cEAN) && missing(cEANTrib)) {
            findings.push_back(
                {885, MessageOf(885), false, "cEAN com GTIN e cEANTrib " + Missing(cEANTrib)});
        } else if (IsValidGtin(cEANTrib) && missing(cEAN)) {
            findings.push_back(
                {886, MessageOf(886), true, "cEANTrib com GTIN e cEAN " + Missing(cEAN)});
        }
        // A service has no GTIN: both fields must hold the placeholder. A
        // field the schema refuses has had its only finding.
        const bool eanNotPlaceholder = MatchesGtinPattern(cEAN, true) && cEAN != kSemGtin;
        const bool tribNotPlaceholder = MatchesGtinPattern(cEANTrib, true) && cEANTrib != kSemGtin;
        if (servico && (eanNotPlaceholder || tribNotPlaceholder)) {
            const char* fields = !tribNotPlaceholder  ? "cEAN"
                                 : !eanNotPlaceholder ? "cEANTrib"
                                                      : "cEAN e cEANTrib";
            std::string motivo = "item de serviço (grupo ISSQN) com ";
            motivo.append(fields).append(" diferente de \"SEM GTIN\"");
            // Marked as about cEANTrib only when cEAN already holds the placeholder.
            findings.push_back({887, MessageOf(887), !eanNotPlaceholder, std::move(motivo)});
        }
    }
    return findings;
}

}  // namespace quorbel
