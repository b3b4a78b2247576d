#include "reader/field_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/errors.h"
#include "reader/hex_reference_steps.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::U8;
using test::W;

TEST(ReverterFiltroTextoXML, RevertsEscapesAndCharacterReferences) {
    struct Row {
        const char* why;
        const char* input;
        const char* expected;
    } rows[] = {
        {"named escapes", "A &amp; B &lt;b&gt; &quot;q&quot; &#39;s&#39;", "A & B <b> \"q\" 's'"},
        {"an escaped ampersand uncovers a second escape", "&amp;lt;", "<"},
        {"the ampersand step runs once", "&amp;amp;", "&amp;"},
        {"escapes are case-sensitive", "&AMP; &Lt;", "&AMP; &Lt;"},
        {"other named entities stay", "a&nbsp;b", "a&nbsp;b"},
        {"hexadecimal reference", "&#xE7;", "ç"},
        {"hexadecimal digits in either case", "&#xe7;&#xC7;", "çÇ"},
        {"upper-case X is no reference", "&#XE7;", "&#XE7;"},
        {"every copy of a reference is replaced", "a&#xE7;b&#xE7;", "açbç"},
        {"a code above FF is one character", "&#x20AC;", "€"},
        {"leading zeros do not split the code", "&#x00E7;", "ç"},
        {"a code above FFFF becomes a surrogate pair", "&#x1F600;", "😀"},
        {"a reference without semicolon runs to the end", "a&#x41", "aA"},
        {"empty hexadecimal digits vanish", "a&#x;b", "ab"},
        {"a decoded ampersand opens a new reference", "&#x26;#x41;", "A"},
        {"decimal references name accented letters", "VEDA&#199;&#195;O", "VEDAÇÃO"},
        {"decimal reference above FFFF", "&#128512;", "😀"},
        {"a decimal surrogate code stays", "&#55296;", "&#55296;"},
        {"a decimal code above 10FFFF stays", "&#1114112;", "&#1114112;"},
        {"a decimal reference needs digits and a semicolon", "&#;&#12a;&#65", "&#;&#12a;&#65"},
        {"an escaped ampersand before a decimal reference", "&amp;#199;", "Ç"},
        {"the result is trimmed", "  a b \r\n", "a b"},
        {"blanks only", "   ", ""},
        {"a hexadecimal blank is trimmed too", "&#x20;a", "a"},
        {"a decimal blank is trimmed like the hexadecimal one", "&#32;a&#32;", "a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(ReverterFiltroTextoXML(W(row.input))), row.expected);
    }
}

TEST(ReverterFiltroTextoXML, MalformedHexadecimalReferenceRaises) {
    struct Row {
        const char* why;
        const char* input;
        const char* message;
    } rows[] = {
        {"letters beyond F", "x&#xZZ;", "'$ZZ' is not a valid integer value"},
        {"a surrogate code", "&#xD800;", "'$D800' is not a valid integer value"},
        {"above the last character", "&#x110000;", "'$110000' is not a valid integer value"},
        {"no semicolon: the rest of the text is the digits", "&#x41 B",
         "'$41 B' is not a valid integer value"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ErrorOf([&] { ReverterFiltroTextoXML(W(row.input)); }), row.message);
    }
}

// The decoded text, or the error raised, as one string.
std::string OutcomeOf(Text (*decode)(Text), const std::string& input) {
    try {
        return "text: " + U8(decode(W(input)));
    } catch (const Exception& e) {
        return std::string("error: ") + e.what();
    }
}

Text StepByStep(Text text) { return test::DecodeHexReferencesStepByStep(std::move(text)); }

TEST(DecodeHexReferences, MatchesDecodingOneReferenceAtATime) {
    struct Row {
        const char* why;
        const char* input;
    } rows[] = {
        {"plain references, repeated", "a&#xE7;b&#xE3;c&#xE7;"},
        {"a decoded ampersand opens a reference with the text after it", "&#x26;#x41;"},
        {"a decoded x completes a reference with the text before it", "&#&#x78;41;"},
        {"a decoded x between two copies of its reference", "&#&#x78;&#x78;41;"},
        {"a decoded digit joins a reference still open", "&#x&#x34;1;"},
        {"a copy inside a longer reference is replaced first", "&#xE7;&#x4&#xE7;"},
        {"a reference inside another one", "&#x4&#x1;"},
        {"an empty code joins its neighbours", "&&#x;#x41;"},
        {"no semicolon: the rest of the text", "&#xE7;x&#x41"},
        {"a decoded semicolon", "&#x3B;&#x41;"},
        {"malformed after decoded ones", "&#xE7;&#xZZ;&#xE7;"},
        {"a surrogate code", "&#xE7;&#xD800;"},
        {"a copy of a decoded reference inside a malformed one", "&#xE3;&#xG&#xE3;"},
        {"upper-case X", "&#XE7;&#xE7;"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(OutcomeOf(DecodeHexReferences, row.input), OutcomeOf(StepByStep, row.input));
    }

    // Short texts made of the characters references are made of.
    std::mt19937 random(11);
    const std::string pieces[] = {"&#x", "&",  "#",      "x",      ";",      "4",
                                  "1",   "E7", "26",     "78",     "3B",     "G",
                                  "a",   " ",  "&#xE7;", "&#x41;", "&#x26;", "&#x78;"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int n = 0; n < 20000; ++n) {
        std::string input;
        for (int k = length(random); k > 0; --k) input += pieces[pick(random)];
        SCOPED_TRACE(input);
        ASSERT_EQ(OutcomeOf(DecodeHexReferences, input), OutcomeOf(StepByStep, input));
    }
}

TEST(DecodeHexReferences, ManyDistinctReferencesInOnePass) {
    // 80 000 distinct references in one 720 KB description took half a
    // minute when each one was replaced in the whole text.
    std::string input;
    std::string expected;
    for (char32_t code = 0x1000; code < 0x1000 + 80000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(code));
        input += std::string("&#x") + digits + ";";
        Text character;
        AppendCodePoint(character, code);
        expected += U8(character);
    }
    EXPECT_EQ(U8(DecodeHexReferences(W(input))), expected);
}

TEST(HexToAscii, GivesTheCharacterOfTheWholeCode) {
    EXPECT_EQ(U8(HexToAscii(u"e7")), "ç");
    EXPECT_EQ(U8(HexToAscii(u"20AC")), "€");
    EXPECT_EQ(HexToAscii(u""), u"");
    EXPECT_EQ(ErrorOf([] { HexToAscii(u"4G"); }), "'$4G' is not a valid integer value");
}

TEST(SomenteNumeros, KeepsOnlyAsciiDigits) {
    struct Row {
        const char* why;
        const char* input;
        const char* expected;
    } rows[] = {
        {"signs and separators go", "-12.5a", "125"},
        {"empty", "", ""},
        {"formatted CNPJ", "12.345.678/0001-90", "12345678000190"},
        {"full-width digits are not ASCII", "１2", "2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(SomenteNumeros(W(row.input))), row.expected);
        EXPECT_EQ(U8(OnlyNumber(W(row.input))), row.expected);
    }
}

TEST(StringToFloatDef, ParsesEitherSeparatorElseDefault) {
    constexpr double kDefault = 7.25;
    struct Row {
        const char* why;
        const char16_t* input;
        double expected;
    } rows[] = {
        {"point", u"3.10", 3.1},
        {"comma", u"3,10", 3.1},
        {"negative", u"-1", -1},
        {"plus sign", u"+2.5", 2.5},
        {"blanks around", u" \t1.5 ", 1.5},
        {"exponent", u"1.5E3", 1500},
        {"negative exponent", u"25e-1", 2.5},
        {"leading separator", u".5", 0.5},
        {"trailing separator", u"5.", 5},
        {"too small to hold is zero", u"1e-400", 0},
        {"too small to hold without exponent",
         u"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         u"0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         u"0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         u"0000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         0},
        {"empty", u"", kDefault},
        {"blanks only", u"   ", kDefault},
        {"thousands and decimal separator", u"1.234,56", kDefault},
        {"trailing letters", u"4.00a", kDefault},
        {"separator alone", u".", kDefault},
        {"exponent without digits", u"1e", kDefault},
        {"inner blank", u"1 000", kDefault},
        {"too large to hold", u"1e400", kDefault},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_DOUBLE_EQ(StringToFloatDef(row.input, kDefault), row.expected);
    }
}

TEST(StringToFloat, ErrorShowsTheNormalisedText) {
    EXPECT_EQ(ErrorOf([] { StringToFloat(u" 1,234,56 "); }),
              "'1.234.56' is not a valid floating point value");
    EXPECT_EQ(ErrorOf([] { StringToFloat(u""); }), "'' is not a valid floating point value");
    EXPECT_THROW(StringToFloat(u"4.00a"), EConvertError);
}

TEST(RetornarPosEx, SearchesFromTheOffset) {
    struct Row {
        const char16_t* sub;
        const char16_t* text;
        std::size_t offset;
        std::size_t expected;
    } rows[] = {
        {u"aa", u"aaaa", 1, 1}, {u"aa", u"aaaa", 2, 2}, {u"aa", u"aaaa", 3, 3},
        {u"aa", u"aaaa", 4, 0}, {u"aa", u"aaaa", 9, 0}, {u"c", u"abc", 3, 3},
        {u"x", u"abc", 1, 0},   {u"", u"abc", 1, 0},    {u"", u"abc", 2, 0},
        {u"a", u"abc", 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(U8(row.sub) + " in " + U8(row.text) + " from " + std::to_string(row.offset));
        EXPECT_EQ(RetornarPosEx(row.sub, row.text, row.offset), row.expected);
    }
}

}  // namespace
}  // namespace quorbel
