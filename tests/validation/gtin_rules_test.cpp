/*
 * Tests the GTIN rules of an item: check digits for the four GTIN lengths, the GS1 prefix taken
 * from the thirteen-digit form, the prefix table and its tab-separated parser, recognition of a
 * misspelt SEM GTIN, and CheckGtinRules, which turns a cEAN/cEANTrib pair into findings. Findings
 * are compared by their code list with warnings as 0, by message and by which field they name. The
 * layout flag decides whether SEM GTIN is accepted and whether the emptiness, pairing and service
 * rules apply.
 */
#include "validation/gtin_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"

namespace quorbel {
namespace {

using test::W;

// IsValidGtin accepts only 8, 12, 13 or 14 ASCII digits whose last digit matches; unlike
// EAN13Valido nothing is trimmed or padded. For 96385074 the first seven digits weigh 3,1,3,… to
// 27+6+9+8+15+0+21=86, so the check digit is 4.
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

// Shorter codes are aligned to thirteen digits before the first three are read: 980000000005
// becomes 0980000000005, prefix 098, returned as 98. A code of 12 to 14 digits whose leading zeros
// leave eight digits is read as a padded GTIN-8 and takes that GTIN-8's own first three digits,
// while 000789100010, with only three zeros, stays a GTIN-12 and gives 0. A code of no GTIN length
// gives −1.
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

// Find gives the range holding a three-digit prefix, or null; each range carries a special flag
// and a name, and prefixes such as 140 and 510 fall in no range. 0 and 139 both naming GS1 US is
// what places a GTIN-12 read with a zero in front there.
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
        // ASSERT_EQ ends the whole test on a found/not-found mismatch, before range would be
        // dereferenced.
        ASSERT_EQ(range != nullptr, row.found);
        if (!range) continue;
        EXPECT_EQ(range->especial, row.especial);
        EXPECT_EQ(range->nome, row.nome);
    }
}

// Lines starting with # and the header line are skipped, CRLF endings and a blank line are read,
// and the last row needs no line end. Ranges are inclusive, so 105 falls in 100–109 and 110 in
// none.
TEST(PrefixTable, ParseSkipsCommentsAndHeaderAndReadsCrLf) {
    const PrefixTable table = PrefixTable::Parse(
        "# comment\r\ninicio\tfim\tespecial\tnome\r\n\r\n100\t109\t0\tA\r\n200\t200\t1\tB");
    ASSERT_EQ(table.Ranges().size(), 2u);
    EXPECT_EQ(table.Find(105)->nome, "A");
    EXPECT_TRUE(table.Find(200)->especial);
    EXPECT_EQ(table.Find(110), nullptr);
}

// Each row must have four fields, three-digit start and end with start not after end, and an
// especial of 0 or 1; any breach throws std::invalid_argument instead of the row being skipped.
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

// Misspelt means the placeholder in another spelling: other case, another or no separator between
// SEM and GTIN, or blanks around it. Other words (SEM EAN), extra letters (SEM GTINS), a split
// word (SEM G TIN), the exact placeholder and empty text are not misspelt.
TEST(SemGtin, OnlyTheExactPlaceholderIsNotMisspelt) {
    struct Row {
        const char* code;
        bool misspelt;
    } rows[] = {
        {"SEM GTIN", false}, {"sem gtin", true},      {"Sem Gtin", true},
        {"SEM  GTIN", true}, {" SEM GTIN", true},     {"SEM GTIN ", true},
        {"SEMGTIN", true},   {"SEM\tGTIN", true},     {"SEM EAN", false},
        {"", false},         {"SEM GTINS", false},    {"SEM-GTIN", true},
        {"sem_gtin", true},  {"SEM\u00A0GTIN", true}, {"SEM G TIN", false},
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

// Within one rule the cEAN finding precedes the cEANTrib one, and emptiness (883/888) and prefix
// (882/884) findings precede pairing (885/886). Before layout 4.00 empty fields and pairing are no
// rule and SEM GTIN fails the schema, while check digits and prefixes are still checked.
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
        {"SEM GTIN before 4.00 fails the schema", "SEM GTIN", "SEM GTIN", false, {225, 225}},
        {"wrong check digit", "7891000100104", "7891000100103", true, {611}},
        {"wrong check digit in the taxable unit", "7891000100103", "7891000100104", true, {612}},
        {"11 digits fail the schema", "78910001001", "SEM GTIN", true, {225}},
        {"wrong check digit in each length the schema takes",
         "96385075",
         "036000291453",
         true,
         {611, 612}},
        {"wrong check digit in a GTIN-14, before 4.00", "17891000100101", "", false, {611}},
        {"letters fail the schema", "ABC", "ABC", false, {225, 225}},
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
        {"misspelt SEM GTIN fails the schema", "sem gtin", "SEM  GTIN", true, {225, 225}},
        {"a code the schema refuses pairs with nothing", "7891000100103", "SEM-GTIN", true, {225}},
        {"prefix rule applies before 4.00 too", "1400000000007", "", false, {882}},
        {"blank before", " 7891000100103", "7891000100103", true, {225}},
        {"line break after, in cEANTrib", "7891000100103", "7891000100103\n", true, {225}},
        {"blank inside a code", "7891000 100103", "SEM GTIN", true, {225}},
        {"blanks only, not an empty code", "SEM GTIN", "  ", true, {225}},
        {"the placeholder with a blank around", "SEM GTIN\t", " SEM GTIN", true, {225, 225}},
        {"blanks are a schema failure before 4.00 too", " 1", "\r\n", false, {225, 225}},
        {"a blank code pairs with nothing", "7891000100103", " ", true, {225}},
        {"padded GTIN-8 takes the GTIN-8's prefix",
         "0000014044731",
         "0000014044731",
         true,
         {882, 884}},
    };
    // A field refused with 225 takes part in no other rule, so 7891000100103 beside SEM-GTIN gives
    // 225 and no 885.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The four-argument call passes no service flag, and no row here expects 887.
        const auto findings =
            CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4, PrefixTable::Embedded());
        EXPECT_EQ(Codes(findings), row.expected);
    }
}

// Each kind of code that the schema's pattern refuses, in either field and
// either layout: 225 with what is wrong, and nothing else for that field.
TEST(AuthorisationRules, SchemaFailureSaysWhatIsWrong) {
    // Each row puts the faulty code in one field and an accepted value in the other, so 225 is the
    // only finding and its message can be checked exactly. Blanks are reported by kind and place
    // (start, middle, end), non-digits by character with the code point added for fullwidth and
    // control characters, and digit counts other than 8, 12, 13 or 14 by number.
    struct Row {
        const char* why;
        const char* code;
        bool versao4;
        bool tributavel;
        const char* fault;
    } rows[] = {
        {"letters", "ABC1234567890", true, false,
         "com caracteres que não são dígitos: \"A\", \"B\" e \"C\""},
        {"one letter, twice", "78910001001XX", true, true, "com caractere que não é dígito: \"X\""},
        {"a fullwidth digit", "789100010010\uFF13", false, false,
         "com caractere que não é dígito: \"\uFF13\" (U+FF13)"},
        {"a control character", "7891000100103\x07", true, true,
         "com caractere que não é dígito: caractere de controle U+0007"},
        {"more kinds than a reason names", "abcdefg", true, false,
         "com caracteres que não são dígitos: \"a\", \"b\", \"c\", \"d\", \"e\" e outros"},
        {"a single zero", "0", true, false, "com 1 dígito (esperados 8, 12, 13 ou 14)"},
        {"three digits", "123", false, true, "com 3 dígitos (esperados 8, 12, 13 ou 14)"},
        {"seven digits, one short of a GTIN-8", "9638507", true, true,
         "com 7 dígitos (esperados 8, 12, 13 ou 14)"},
        {"nine digits", "963850743", true, false, "com 9 dígitos (esperados 8, 12, 13 ou 14)"},
        {"eleven digits", "78910001001", false, false,
         "com 11 dígitos (esperados 8, 12, 13 ou 14)"},
        {"fifteen digits", "178910001001003", true, true,
         "com 15 dígitos (esperados 8, 12, 13 ou 14)"},
        {"twenty digits", "12345678901234567890", false, true,
         "com 20 dígitos (esperados 8, 12, 13 ou 14)"},
        {"a blank in front", " 7891000100103", true, false, "com espaço no início"},
        {"a line break at the end", "7891000100103\n", false, true,
         "com quebra de linha (LF) no fim"},
        {"a tab in front and a blank inside and after", "\t7891000 100103 ", true, false,
         "com tabulação no início; espaço no meio e no fim"},
        {"blanks only", "\r\n", false, false,
         "só com retorno de carro (CR) e quebra de linha (LF)"},
        {"a blank and too few digits", " 123", true, true,
         "com espaço no início; 3 dígitos (esperados 8, 12, 13 ou 14)"},
        {"a no-break space", "\u00A07891000100103", true, false,
         "com espaço não separável (U+00A0) no início"},
        {"a no-break space before 4.00", "7891000100103\u00A0", false, true,
         "com espaço não separável (U+00A0) no fim"},
        {"an ideographic space", "7891000\u3000100103", true, true,
         "com espaço ideográfico (U+3000) no meio"},
        {"a zero-width space", "7891000100103\u200B", true, false,
         "com espaço de largura zero (U+200B) no fim"},
        {"a byte-order mark", "\uFEFF7891000100103", false, false,
         "com marca de ordem de bytes (U+FEFF) no início"},
        {"a thin space", "7891000100103\u2009", true, true,
         "com espaço tipográfico (U+2009) no fim"},
        {"the placeholder in lower case", "sem gtin", true, false,
         "com \"SEM GTIN\" escrito de outra forma (letras minúsculas): escreva exatamente "
         "\"SEM GTIN\""},
        {"the placeholder with a hyphen", "SEM-GTIN", true, true,
         "com \"SEM GTIN\" escrito de outra forma (\"-\" entre SEM e GTIN): escreva exatamente "
         "\"SEM GTIN\""},
        {"the placeholder with two blanks", "SEM  GTIN", true, false,
         "com \"SEM GTIN\" escrito de outra forma (2 espaços entre SEM e GTIN): escreva "
         "exatamente \"SEM GTIN\""},
        {"the placeholder with a tab", "SEM\tGTIN", true, true,
         "com \"SEM GTIN\" escrito de outra forma (tabulação entre SEM e GTIN): escreva "
         "exatamente \"SEM GTIN\""},
        {"the placeholder run together", "SEMGTIN", true, false,
         "com \"SEM GTIN\" escrito de outra forma (nenhum espaço entre SEM e GTIN): escreva "
         "exatamente \"SEM GTIN\""},
        {"the placeholder with blanks around", " SEM GTIN\r\n", true, true,
         "com \"SEM GTIN\" escrito de outra forma (espaço antes; retorno de carro (CR) e quebra "
         "de linha (LF) depois): escreva exatamente \"SEM GTIN\""},
        {"several faults of the placeholder", "Sem\u00A0Gtin", true, false,
         "com \"SEM GTIN\" escrito de outra forma (letras minúsculas; espaço não separável "
         "(U+00A0) entre SEM e GTIN): escreva exatamente \"SEM GTIN\""},
        {"the placeholder before 4.00", "SEM GTIN", false, true,
         "com \"SEM GTIN\", que só existe a partir do leiaute 4.00 (antes dele o produto sem GTIN "
         "deixa o campo vazio)"},
        {"a misspelt placeholder before 4.00", "sem-gtin", false, false,
         "com \"SEM GTIN\", que só existe a partir do leiaute 4.00 (antes dele o produto sem GTIN "
         "deixa o campo vazio)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The other field holds what each layout writes for a product without GTIN.
        const Text code = test::W(row.code);
        // With another value here the pair would also give an emptiness, pairing or schema
        // finding, and the single-225 assertion below would fail.
        const Text none = row.versao4 ? Text(kSemGtin) : Text();
        const auto findings =
            CheckGtinRules(row.tributavel ? none : code, row.tributavel ? code : none, row.versao4,
                           PrefixTable::Embedded());
        // ASSERT ends the test when the codes differ, so findings[0] is read only when it exists.
        ASSERT_EQ(Codes(findings), std::vector<int>{225});
        // The message is the fixed schema prefix, the field name and the row's fault: a blank in
        // front of cEAN gives "Rejeição: Falha no Schema XML: cEAN com espaço no início".
        EXPECT_EQ(findings[0].mensagem, std::string("Rejeição: Falha no Schema XML: ") +
                                            (row.tributavel ? "cEANTrib " : "cEAN ") + row.fault);
        // tributavel is true when the finding concerns cEANTrib.
        EXPECT_EQ(findings[0].tributavel, row.tributavel);
    }
}

// With the service flag and layout 4.00, 887 comes last whenever a field the schema accepts holds
// something other than SEM GTIN, empty fields included; a field refused with 225 does not count,
// so a misspelt cEAN beside SEM GTIN gives only 225.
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
        {"a misspelt placeholder has its schema failure only",
         "sem gtin",
         "SEM GTIN",
         true,
         {225},
         false},
        {"a GTIN beside a code the schema refuses",
         "SEM GTIN ",
         "7891000100103",
         true,
         {225, 887},
         true},
        {"no such rule before 4.00", "7891000100103", "7891000100103", false, {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto findings = CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4,
                                             PrefixTable::Embedded(), true);
        EXPECT_EQ(Codes(findings), row.expected);
        // Message and field are checked only for rows whose last finding is 887; tributavel names
        // the field that triggers it, cEAN when both do.
        if (!findings.empty() && findings.back().codigo == 887) {
            EXPECT_EQ(findings.back().mensagem,
                      "Item de Serviço e informado GTIN diferente de SEM GTIN");
            EXPECT_EQ(findings.back().tributavel, row.tributavel);
        }
    }
}

// Only the first finding is checked, so each row makes the rule under test come first: the other
// field holds SEM GTIN or a valid GTIN and adds nothing ahead of it. Warnings carry code 0 and a
// message beginning "Aviso:", schema failures one beginning "Rejeição:".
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
        {"611", "7891000100104", "SEM GTIN", true, "GTIN (cEAN) inválido", false},
        {"612", "SEM GTIN", "7891000100104", true, "GTIN da unidade tributável (cEANTrib) inválido",
         true},
        {"882", "1400000000007", "7891000100103", true, "GTIN (cEAN) com prefixo inválido", false},
        {"884", "7891000100103", "1400000000007", true,
         "GTIN da unidade tributável (cEANTrib) com prefixo inválido", true},
        {"883", "", "SEM GTIN", true, "GTIN (cEAN) sem informação", false},
        {"888", "SEM GTIN", "", true, "GTIN da unidade tributável (cEANTrib) sem informação", true},
        {"885", "7891000100103", "SEM GTIN", true,
         "GTIN informado, mas não informado o GTIN da unidade tributável", false},
        {"886", "SEM GTIN", "7891000100103", true,
         "GTIN da unidade tributável informado, mas não informado o GTIN", true},
        {"225 says what is wrong", " 7891000100103", "SEM GTIN", true,
         "Rejeição: Falha no Schema XML: cEAN com espaço no início", false},
        {"special prefix", "9780306406157", "9780306406157", true,
         "Aviso: cEAN com prefixo GS1 de uso especial 978 (Bookland (ISBN))", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto findings = CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4, table);
        // ASSERT_FALSE stops the test before front() would be called on an empty list.
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings.front().mensagem, row.mensagem);
        EXPECT_EQ(findings.front().tributavel, row.tributavel);
    }
}

}  // namespace
}  // namespace quorbel
