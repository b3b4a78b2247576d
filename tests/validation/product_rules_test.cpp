/*
 * Table tests for the two product rules. IsInvalidBarcode lists a cEAN only when it is filled and
 * is not a valid EAN-13. ProductCodeNumber gives a cProd's value as an int32 only when the whole
 * code reads as a decimal number.
 */
#include "validation/product_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace quorbel {
namespace {

// For 7891000100103, the EAN-13 weights 1,3,1,3… over the first twelve digits sum to 47, so the
// check digit is 3 and the same code ending in 4 is listed.
TEST(ProductRules, OnlyAFilledBarcodeThatIsNoEan13IsListed) {
    struct Row {
        const char* why;
        Text cEAN;
        bool listed;
    } rows[] = {
        {"empty is no barcode", u"", false},
        {"valid EAN-13", u"7891000100103", false},
        {"wrong check digit", u"7891000100104", true},
        {"a valid GTIN-12 is still no EAN-13", u"036000291452", true},
        {"the placeholder is no EAN-13", u"SEM GTIN", true},
        {"a lone blank is filled", u" ", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(IsInvalidBarcode(row.cEAN), row.listed);
    }
}

TEST(ProductRules, ProductCodeIsANumberOnlyWhenItReadsAsADecimalOne) {
    struct Row {
        const char* why;
        Text cProd;
        // The code's value, or std::nullopt where the code stays text.
        std::optional<std::int32_t> number;
    } rows[] = {
        {"leading zeros drop", u"00123", 123},
        {"blanks before the number are allowed", u"  42", 42},
        {"nothing may follow the number", u"42 ", std::nullopt},
        {"codes of any text stay text", u"ABC-1", std::nullopt},
        {"empty code is no number", u"", std::nullopt},
        {"hexadecimal forms stay text: a code, not a number", u"$1F", std::nullopt},
        {"x-prefixed codes stay text too", u"X100", std::nullopt},
        {"sign and the lowest value", u"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"one past the highest value stays text", u"2147483648", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The last two rows bound the range: -2147483648 is the int32 minimum, and 2147483648 is
        // one past the maximum.
        EXPECT_EQ(ProductCodeNumber(row.cProd), row.number);
    }
}

}  // namespace
}  // namespace quorbel
