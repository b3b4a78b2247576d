/*
 * Checks the Portuguese reason texts the GTIN checks attach: Ean13Fault's wording for each way a
 * filled cEAN fails to be an EAN-13, and the motivo of each finding CheckGtinRules returns. Rows
 * compare whole strings, so any change of wording in the reasons must be matched here.
 */
#include "validation/gtin_reasons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "validation/gtin_rules.h"

namespace quorbel {
namespace {

using test::W;

// The reason the window's rule gives for each kind of filled cEAN that is no
// valid EAN-13.
TEST(GtinReasons, EachEan13FaultIsNamed) {
    // A code of another GTIN length is named as that GTIN only when its own check digit holds;
    // otherwise the reason gives just the digit count, as the 036000291453 row shows. Non-digits
    // are listed once each, in the order they first appear.
    struct Row {
        const char* why;
        const char* code;
        const char* reason;
    } rows[] = {
        {"wrong check digit, with the digit it should be", "7891000100104",
         "dígito verificador 4, o correto é 3"},
        {"the placeholder", "SEM GTIN",
         "\"SEM GTIN\": produto sem código de barras, não um EAN-13"},
        {"the placeholder written another way", "sem gtin",
         "\"SEM GTIN\" escrito de outra forma (letras minúsculas): escreva exatamente \"SEM "
         "GTIN\""},
        {"a valid GTIN-12", "036000291452", "12 dígitos (o EAN-13 tem 13): é um GTIN-12 válido"},
        {"a valid GTIN-14", "17891000100100", "14 dígitos (o EAN-13 tem 13): é um GTIN-14 válido"},
        {"a valid GTIN-8", "96385074", "8 dígitos (o EAN-13 tem 13): é um GTIN-8 válido"},
        {"a GTIN-12 with a wrong check digit is only a length", "036000291453",
         "12 dígitos (o EAN-13 tem 13)"},
        {"one digit", "7", "1 dígito (o EAN-13 tem 13)"},
        {"letters, each named once", "ABC-1A",
         "caracteres que não são dígitos: \"A\", \"B\", \"C\" e \"-\""},
        {"one kind of non-digit", "789100010010X", "caractere que não é dígito: \"X\""},
        {"a blank inside", "7891000 100103", "espaço no meio"},
        {"a no-break space", "7891000100103\u00A0", "espaço não separável (U+00A0) no fim"},
    };
    // Ean13Fault takes Text, so the UTF-8 literal goes through W, and its result is compared with
    // the UTF-8 row as it is.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Ean13Fault(W(row.code)), row.reason);
    }
}

// The reason of every finding the authorisation's rules give, in field order.
TEST(GtinReasons, EachRejectionCarriesItsReason) {
    // Each row passes a code pair with the layout and service flags; warnings such as the
    // special-prefix one carry a motivo too, and a field that is empty in 4.00 gives the same
    // reason for cEAN and cEANTrib.
    struct Row {
        const char* why;
        const char* cEAN;
        const char* cEANTrib;
        bool versao4;
        bool servico;
        std::vector<std::string> reasons;
    } rows[] = {
        {"check digits (611, 612)",
         "7891000100104",
         "036000291453",
         true,
         false,
         {"dígito verificador 4, o correto é 3", "dígito verificador 3, o correto é 2"}},
        {"schema: length (225)",
         "78910001001",
         "SEM GTIN",
         true,
         false,
         {"11 dígitos (esperados 8, 12, 13 ou 14)"}},
        {"schema: blanks only (225)", "SEM GTIN", "  ", true, false, {"só com espaço"}},
        {"schema: placeholder before 4.00 (225)",
         "SEM GTIN",
         "",
         false,
         false,
         {"\"SEM GTIN\", que só existe a partir do leiaute 4.00 (antes dele o produto sem GTIN "
          "deixa o campo vazio)"}},
        {"empty in 4.00 (883, 888)",
         "",
         "",
         true,
         false,
         {"campo vazio: um produto sem código de barras traz \"SEM GTIN\"",
          "campo vazio: um produto sem código de barras traz \"SEM GTIN\""}},
        {"prefix out of the table (882, 884)",
         "1400000000007",
         "1400000000007",
         true,
         false,
         {"prefixo GS1 140 fora da tabela publicada", "prefixo GS1 140 fora da tabela publicada"}},
        {"special prefix (warning)",
         "9780306406157",
         "SEM GTIN",
         true,
         false,
         {"prefixo GS1 de uso especial 978 (Bookland (ISBN))",
          "cEAN com GTIN e cEANTrib \"SEM GTIN\""}},
        {"pairing (885)",
         "7891000100103",
         "SEM GTIN",
         true,
         false,
         {"cEAN com GTIN e cEANTrib \"SEM GTIN\""}},
        {"pairing (886)",
         "",
         "7891000100103",
         true,
         false,
         {"campo vazio: um produto sem código de barras traz \"SEM GTIN\"",
          "cEANTrib com GTIN e cEAN vazio"}},
        {"service (887)",
         "SEM GTIN",
         "7891000100103",
         true,
         true,
         {"cEANTrib com GTIN e cEAN \"SEM GTIN\"",
          "item de serviço (grupo ISSQN) com cEANTrib diferente de \"SEM GTIN\""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<std::string> reasons;
        // The embedded prefix table decides rows such as prefix 140, which it lacks, and 978,
        // which it marks special; the last argument marks the item a service, which the 887 row
        // needs for its reason.
        for (const GtinFinding& finding : CheckGtinRules(W(row.cEAN), W(row.cEANTrib), row.versao4,
                                                         PrefixTable::Embedded(), row.servico))
            reasons.push_back(finding.motivo);
        // Comparing whole vectors checks the count and order of the findings as well as each text.
        EXPECT_EQ(reasons, row.reasons);
    }
}

}  // namespace
}  // namespace quorbel
