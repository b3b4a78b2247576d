#include <gtest/gtest.h>

#include <stdexcept>

#include "validation/gtin_rules.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::W;

TEST(GtinCheckDigit, AcceptsTheFourLengthsWithTheirCheckDigit) {
    struct Row {
        const char* why;
        const char* code;
        bool valid;
    } rows[] = {
        {"GTIN-8", "96385074", true},
        {"GTIN-12 (UPC-A)", "036000291452", true},
        {"GTIN-13", "7891000100103", true},
        {"GTIN-14", "17891000100100", true},
        {"all zeros add up to a check digit of 0", "00000000", true},
        {"GTIN-13 with a wrong check digit", "7891000100104", false},
        {"GTIN-14 with a wrong check digit", "17891000100101", false},
        {"GTIN-8 with a wrong check digit", "96385075", false},
        {"11 digits is no GTIN length", "78910001001", false},
        {"9 digits is no GTIN length", "963850743", false},
        {"empty", "", false},
        {"a letter among the digits", "789100010010X", false},
        {"a blank in front is not trimmed", " 789100010010", false},
        {"a blank at the end is not trimmed", "7891000100103 ", false},
        {"fullwidth digits are not digits", "７８９１０００１００１０３", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(IsValidGtin(W(row.code)), row.valid);
    }
}

TEST(GtinPrefix, IsTakenFromTheThirteenDigitForm) {
    struct Row {
        const char* why;
        const char* code;
        int prefix;
    } rows[] = {
        {"GTIN-13: its first three digits", "7891000100103", 789},
        {"GTIN-12: a zero in front, then its first two digits", "980000000005", 98},
        {"GTIN-14: the indicator digit is skipped", "17891000100100", 789},
        {"GTIN-8: its own first three digits", "96385074", 963},
        {"GTIN-8 padded to 12 digits", "000014044731", 140},
        {"GTIN-8 padded to 13 digits", "0000014044731", 140},
        {"GTIN-8 padded to 14 digits", "00000014044731", 140},
        {"14 digits, one zero: a GTIN-13 with a zero in front", "07891000100103", 789},
        {"12 digits, three zeros: a GTIN-12", "000789100010", 0},
        {"all zeros: the GTIN-8 00000000", "000000000000", 0},
        {"no GTIN shape", "12345", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Gs1Prefix(W(row.code)), row.prefix);
    }
}

TEST(PrefixTable, EmbeddedTableHoldsThePublishedRanges) {
    const PrefixTable& table = PrefixTable::Embedded();
    struct Row {
        int prefix;
        bool found;
        bool especial;
        const char* nome;
    } rows[] = {
        {789, true, false, "GS1 Brasil"},
        {790, true, false, "GS1 Brasil"},
        {0, true, false, "GS1 US"},
        {139, true, false, "GS1 US"},
        {978, true, true, "Bookland (ISBN)"},
        {977, true, true, "Serial publications (ISSN)"},
        {20, true, true, "Números de circulação restrita dentro da região"},
        {999, true, true, "GS1 Coupon identification"},
        {140, false, false, ""},
        {510, false, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.prefix);
        const PrefixRange* range = table.Find(row.prefix);
        ASSERT_EQ(range != nullptr, row.found);
        if (!range) continue;
        EXPECT_EQ(range->especial, row.especial);
        EXPECT_EQ(range->nome, row.nome);
    }
}

TEST(PrefixTable, ParseSkipsCommentsAndHeaderAndReadsCrLf) {
    const PrefixTable table = PrefixTable::Parse(
        "# comment\r\ninicio\tfim\tespecial\tnome\r\n\r\n100\t109\t0\tA\r\n200\t200\t1\tB");
    ASSERT_EQ(table.Ranges().size(), 2u);
    EXPECT_EQ(table.Find(105)->nome, "A");
    EXPECT_TRUE(table.Find(200)->especial);
    EXPECT_EQ(table.Find(110), nullptr);
}

TEST(PrefixTable, ParseRejectsMalformedRows) {
    struct Row {
        const char* why;
        const char* tsv;
    } rows[] = {
        {"three fields", "100\t109\t0\n"},
        {"two-digit prefix", "10\t109\t0\tA\n"},
        {"end before start", "109\t100\t0\tA\n"},
        {"especial other than 0 or 1", "100\t109\t2\tA\n"},
        {"letters in a prefix", "1a0\t109\t0\tA\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_THROW(PrefixTable::Parse(row.tsv), std::invalid_argument);
    }
}

TEST(SemGtin, OnlyTheExactPlaceholderIsNotMisspelt) {
    struct Row {
        const char* code;
        bool misspelt;
    } rows[] = {
        {"SEM GTIN", false}, {"sem gtin", true},  {"Sem Gtin", true},   {"SEM  GTIN", true},
        {" SEM GTIN", true}, {"SEM GTIN ", true}, {"SEMGTIN", true},    {"SEM\tGTIN", true},
        {"SEM EAN", false},  {"", false},         {"SEM GTINS", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(IsMisspeltSemGtin(W(row.code)), row.misspelt);
    }
}

// The rejection codes of the findings, warnings as 0.
std::vector<int> Codes(const std::vector<GtinFinding>& findings) {
    std::vector<int> out;
    for (const auto& f : findings) out.push_back(f.codigo);
    return out;
}

TEST(AuthorisationRules, FindEachRejectionOfAnItem) {
    struct Row {
        const char* why;
        const char* cEAN;
        const char* cEANTrib;
        bool versao4;
        std::vector<int> expected;
    } rows[] = {
        {"both valid Brazilian GTINs", "7891000100103", "7891000100103", true, {}},
        {"both SEM GTIN", "SEM GTIN", "SEM GTIN", true, {}},
        {"different valid GTINs for the two units", "17891000100100", "7891000100103", true, {}},
        {"both empty in 4.00", "", "", true, {883, 888}},
        {"both empty before 4.00", "", "", false, {}},
        {"SEM GTIN before 4.00 is no GTIN", "SEM GTIN", "SEM GTIN", false, {611, 612}},
        {"wrong check digit", "7891000100104", "7891000100103", true, {611}},
        {"wrong check digit in the taxable unit", "7891000100103", "7891000100104", true, {612}},
        {"11 digits", "78910001001", "SEM GTIN", true, {611}},
        {"letters", "ABC", "ABC", false, {611, 612}},
        {"GTIN without taxable GTIN", "7891000100103", "SEM GTIN", true, {885}},
        {"taxable GTIN without GTIN", "SEM GTIN", "7891000100103", true, {886}},
        {"GTIN with an empty taxable GTIN", "7891000100103", "", true, {888, 885}},
        {"pairing is no rule before 4.00", "7891000100103", "", false, {}},
        {"prefix 140 is in no range", "1400000000007", "1400000000007", true, {882, 884}},
        {"GTIN-8 prefix is its own first three digits", "14000003", "SEM GTIN", true, {882, 885}},
        {"GTIN-12 prefix 098 is GS1 US, not 980", "980000000005", "980000000005", true, {}},
        {"GTIN-14 prefix skips the indicator", "17891000100100", "17891000100100", true, {}},
        {"ISBN prefix only warns", "9780306406157", "9780306406157", true, {0, 0}},
        {"GTIN-8 of the Global Office only warns", "96300008", "96300008", true, {0, 0}},
        {"misspelt SEM GTIN", "sem gtin", "SEM  GTIN", true, {611, 612}},
        {"prefix rule applies before 4.00 too", "1400000000007", "", false, {882}},
        {"blank before", " 7891000100103", "7891000100103", true, {225}},
        {"line break after, in cEANTrib", "7891000100103", "7891000100103\n", true, {225}},
        {"blank inside a code", "7891000 100103", "SEM GTIN", true, {225}},
        {"blanks only, not an empty code", "SEM GTIN", "  ", true, {225}},
        {"the placeholder with a blank around", "SEM GTIN\t", " SEM GTIN", true, {225, 225}},
        {"blanks are a schema failure before 4.00 too", " 1", "\r\n", false, {225, 225}},
        {"a blank code pairs with nothing", "7891000100103", " ", true, {225}},
        {"padded GTIN-8 takes the GTIN-8's prefix", "0000014044731", "0000014044731", true,
         {882, 884}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto findings =
            CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4, PrefixTable::Embedded());
        EXPECT_EQ(Codes(findings), row.expected);
    }
}

TEST(AuthorisationRules, ServiceItemsWriteSemGtinInBothFields) {
    struct Row {
        const char* why;
        const char* cEAN;
        const char* cEANTrib;
        bool versao4;
        std::vector<int> expected;
        bool tributavel;
    } rows[] = {
        {"both placeholders", "SEM GTIN", "SEM GTIN", true, {}, false},
        {"a GTIN in both fields", "7891000100103", "7891000100103", true, {887}, false},
        {"a GTIN in the taxable unit only", "SEM GTIN", "7891000100103", true, {886, 887}, true},
        {"empty fields", "", "", true, {883, 888, 887}, false},
        {"a misspelt placeholder", "sem gtin", "SEM GTIN", true, {611, 887}, false},
        {"no such rule before 4.00", "7891000100103", "7891000100103", false, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto findings = CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4,
                                             PrefixTable::Embedded(), true);
        EXPECT_EQ(Codes(findings), row.expected);
        if (!findings.empty() && findings.back().codigo == 887) {
            EXPECT_EQ(findings.back().mensagem,
                      "Item de Serviço e informado GTIN diferente de SEM GTIN");
            EXPECT_EQ(findings.back().tributavel, row.tributavel);
        }
    }
}

TEST(AuthorisationRules, MessagesNameTheFieldAndTheRejection) {
    const PrefixTable& table = PrefixTable::Embedded();
    struct Row {
        const char* why;
        const char* cEAN;
        const char* cEANTrib;
        bool versao4;
        std::string mensagem;
        bool tributavel;
    } rows[] = {
        {"611", "123", "SEM GTIN", true, "GTIN (cEAN) inválido", false},
        {"612", "SEM GTIN", "123", true, "GTIN da unidade tributável (cEANTrib) inválido", true},
        {"882", "1400000000007", "7891000100103", true, "GTIN (cEAN) com prefixo inválido", false},
        {"884", "7891000100103", "1400000000007", true,
         "GTIN da unidade tributável (cEANTrib) com prefixo inválido", true},
        {"883", "", "SEM GTIN", true, "GTIN (cEAN) sem informação", false},
        {"888", "SEM GTIN", "", true, "GTIN da unidade tributável (cEANTrib) sem informação", true},
        {"885", "7891000100103", "SEM GTIN", true,
         "GTIN informado, mas não informado o GTIN da unidade tributável", false},
        {"886", "SEM GTIN", "7891000100103", true,
         "GTIN da unidade tributável informado, mas não informado o GTIN", true},
        {"misspelt placeholder", "Sem Gtin", "SEM GTIN", true,
         "GTIN (cEAN) inválido: \"SEM GTIN\" deve ser escrito exatamente assim", false},
        {"misspelt placeholder before 4.00 is a plain 611", "Sem Gtin", "", false,
         "GTIN (cEAN) inválido", false},
        {"225", " 7891000100103", "SEM GTIN", true,
         "Rejeição: Falha no Schema XML: cEAN com espaços ou quebras de linha", false},
        {"225 in cEANTrib", "SEM GTIN", "SEM GTIN ", true,
         "Rejeição: Falha no Schema XML: cEANTrib com espaços ou quebras de linha", true},
        {"a placeholder misspelt with blanks inside is told so", "SEM  GTIN", "SEM GTIN", true,
         "GTIN (cEAN) inválido: \"SEM GTIN\" deve ser escrito exatamente assim", false},
        {"special prefix", "9780306406157", "9780306406157", true,
         "Aviso: cEAN com prefixo GS1 de uso especial 978 (Bookland (ISBN))", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto findings = CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4, table);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings.front().mensagem, row.mensagem);
        EXPECT_EQ(findings.front().tributavel, row.tributavel);
    }
}

}  // namespace
}  // namespace quorbel
