/*
 * Runs each case of a row table under SCOPED_TRACE with its reason, so a failing expectation names
 * the case. The check digit and the validity verdict are tested together, then the padding and
 * digit-only helpers they rest on.
 */
#include "validation/ean13.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;

TEST(EAN13, CheckDigitAndValidity) {
    // The digit is taken over the first twelve characters after trimming and left padding with
    // zeros: 7891000100103 weighs 1,3,1,3… to 7+24+9+3+3+1=47, and 10−7 gives 3. An empty expected
    // digit means a non-digit among those twelve.
    struct Row {
        const char* why;
        Text code;
        const char* digit;
        bool valid;
    } rows[] = {
        {"valid code, sum 47", u"7891000100103", "3", true},
        {"wrong check digit", u"7891000100104", "3", false},
        {"valid code, sum 89", u"4006381333931", "1", true},
        {"all zeros", u"0000000000000", "0", true},
        {"largest sum (216) gives 4", u"9999999999994", "4", true},
        {"12 digits: digit computed, length refused", u"789100010010", "3", false},
        {"14 digits: digit of the first 12, length refused", u"17891000100100", "8", false},
        {"letter among the first 12", u"78910001001A3", "", false},
        {"13th character not a digit", u"789100010010X", "3", false},
        {"short code padded with zeros", u"12345", "7", false},
        {"empty text pads to twelve zeros", u"", "0", false},
        {"leading blank trimmed before the digit", u" 891000100103", "1", false},
        {"trailing blank is the 13th character", u"789100010010 ", "3", false},
        {"blank inside the first 12", u"7891 00100103", "", false},
        {"blanks at both ends trimmed, then padded", u" 89100010010 ", "0", false},
        {"fullwidth digit is no digit", u"78910001001\uFF103", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(EAN13_DV(row.code)), row.digit);
        EXPECT_EQ(EAN13Valido(row.code), row.valid);
    }
}

// A length of zero or below yields empty text, and a longer text keeps its leading characters, not
// its trailing ones.
TEST(EAN13, PadLeftPadsOrCuts) {
    struct Row {
        const char* why;
        Text text;
        int length;
        const char* expected;
    } rows[] = {
        {"shorter text padded in front", u"45", 5, "00045"},
        {"exact length unchanged", u"12345", 5, "12345"},
        {"longer text cut to its first characters", u"1234567", 5, "12345"},
        {"empty text all padding", u"", 3, "000"},
        {"zero length", u"abc", 0, ""},
        {"negative length", u"abc", -2, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(PadLeft(row.text, row.length, u'0')), row.expected);
    }
}

// Empty text is not a number, and only ASCII 0–9 count, not signs, blanks or digits of other
// scripts.
TEST(EAN13, StrIsNumberAcceptsAsciiDigitsOnly) {
    EXPECT_TRUE(StrIsNumber(u"0123456789"));
    EXPECT_FALSE(StrIsNumber(u""));
    EXPECT_FALSE(StrIsNumber(u"12 3"));
    EXPECT_FALSE(StrIsNumber(u"-1"));
    EXPECT_FALSE(StrIsNumber(u"\u0661"));  // Arabic-Indic one
}

}  // namespace
}  // namespace quorbel
