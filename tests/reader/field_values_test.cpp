/*
 * Tests the reader's field-value helpers: reverting XML escapes and character references, decoding
 * hexadecimal references, keeping digits, reading decimals with either separator, and searching
 * from an offset. Table tests run each row under a trace so a failure names its case. Fixed-seed
 * sweeps hold each fast path to a general or step-by-step one. OutcomeOf and CheckDecimal fold a
 * result or an error into a single comparable value. Decimal readings are compared bit for bit
 * against from_chars-style readers.
 */
#include "reader/field_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "core/double_chars.h"
#include "core/errors.h"
#include "core/strconv.h"
#include "reader/hex_reference_steps.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::U8;
using test::W;

// The rows pin the order of the steps. "&amp;" is reverted before the other escapes and the
// decimal references, so "&amp;lt;" ends as "<" and "&amp;#199;" as "Ç". It is reverted only once,
// so "&amp;amp;" keeps one "&amp;". Trimming comes after decoding, so a blank written as "&#x20;"
// or "&#32;" is trimmed too. Decimal codes that are surrogates or above 10FFFF are left as
// written.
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
        // Compared as UTF-8 so the expected texts can be written as plain literals, accented
        // letters and emoji included.
        EXPECT_EQ(U8(ReverterFiltroTextoXML(W(row.input))), row.expected);
    }
}

// Unlike the decimal form, a bad hexadecimal reference raises. The message quotes the digits after
// a "$", so "&#xZZ;" reports '$ZZ'. Surrogate codes and codes above 10FFFF raise the same error.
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
    // With no semicolon the digits run to the end of the text, so "&#x41 B" reports '$41 B', blank
    // included.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ErrorOf([&] { ReverterFiltroTextoXML(W(row.input)); }), row.message);
    }
}

// The decoded text, or the error raised, as one string.
std::string OutcomeOf(Text (*decode)(Text), const std::string& input) {
    // A prefix tells a decoded text apart from an error message, so both outcomes can be compared
    // with one equality. Only Exception is caught, and any other throw ends the test.
    try {
        return "text: " + U8(decode(W(input)));
    } catch (const Exception& e) {
        return std::string("error: ") + e.what();
    }
}

// Wraps the test-support decoder so it fits the plain function-pointer signature OutcomeOf takes.
Text StepByStep(Text text) { return test::DecodeHexReferencesStepByStep(std::move(text)); }

// DecodeHexReferences must match decoding one reference at a time, in both the text and the error
// raised. The rows cover a decoded character forming a new reference with its neighbours, such as
// "&#x26;#x41;" becoming "A".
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
        // Both sides go through OutcomeOf, so a case where one decoder raises and the other
        // returns text fails here too.
        EXPECT_EQ(OutcomeOf(DecodeHexReferences, row.input), OutcomeOf(StepByStep, row.input));
    }

    // Short texts made of the characters references are made of.
    std::mt19937 random(11);
    const std::string pieces[] = {"&#x", "&",  "#",      "x",      ";",      "4",
                                  "1",   "E7", "26",     "78",     "3B",     "G",
                                  "a",   " ",  "&#xE7;", "&#x41;", "&#x26;", "&#x78;"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 12);
    // Each input has 1 to 12 pieces. ASSERT stops at the first mismatch, and the trace shows the
    // input that caused it.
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
    // Codes run from 0x1000 up to 0x1000 + 79 999, each written once, so no two references are
    // equal.
    for (char32_t code = 0x1000; code < 0x1000 + 80000; ++code) {
        // Surrogate codes are skipped because a reference to one raises instead of decoding.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        char digits[16];
        // "%X" writes upper-case digits, so code 0x1000 becomes "&#x1000;". The decoder accepts
        // either case.
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(code));
        input += std::string("&#x") + digits + ";";
        Text character;
        AppendCodePoint(character, code);
        expected += U8(character);
    }
    // Correctness is checked here; the speed concern is shown only by how long the test takes.
    EXPECT_EQ(U8(DecodeHexReferences(W(input))), expected);
}

// The whole digit string is one code, so "20AC" gives the single character € and not two
// characters. Empty digits give an empty text rather than an error, and a bad digit raises the
// same '$' message as ReverterFiltroTextoXML.
TEST(HexToAscii, GivesTheCharacterOfTheWholeCode) {
    EXPECT_EQ(U8(HexToAscii(u"e7")), "ç");
    EXPECT_EQ(U8(HexToAscii(u"20AC")), "€");
    EXPECT_EQ(HexToAscii(u""), u"");
    EXPECT_EQ(ErrorOf([] { HexToAscii(u"4G"); }), "'$4G' is not a valid integer value");
}

// SomenteNumeros and OnlyNumber must agree on every row. Only ASCII 0 to 9 survive, so a
// full-width digit is dropped.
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

// Either a point or a comma is the decimal separator, but not both, so "1.234,56" gives the
// default. Blanks around the number are allowed, while an inner blank is not. An underflow reads
// as 0, but an overflow such as "1e400" gives the default.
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

// The message quotes the text after trimming and after commas become points: " 1,234,56 " is
// reported as '1.234.56'.
TEST(StringToFloat, ErrorShowsTheNormalisedText) {
    EXPECT_EQ(ErrorOf([] { StringToFloat(u" 1,234,56 "); }),
              "'1.234.56' is not a valid floating point value");
    EXPECT_EQ(ErrorOf([] { StringToFloat(u""); }), "'' is not a valid floating point value");
    EXPECT_THROW(StringToFloat(u"4.00a"), EConvertError);
}

// What from_chars reads in a plain decimal as ReadDecimal hands it over: the
// comma taken as the point, no "+". Fails unless it reads the whole text.
::testing::AssertionResult FromCharsReads(const std::string& text, double& value, bool portable) {
    // The text is worked on as a copy, taking a comma as the point. A leading "+" is dropped so
    // the readers see what ReadDecimal passes them.
    std::string number = text;
    for (char& c : number)
        if (c == ',') c = '.';
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    const char* const end = number.data() + number.size();
    // portable chooses portable::DoubleFromChars, labelled strtod in failure messages, over
    // DoubleFromChars. Each shortcut reading is checked against both.
    const auto [stop, error] = portable ? portable::DoubleFromChars(number.data(), end, value)
                                        : DoubleFromChars(number.data(), end, value);
    // A partial read counts as a failure, so "4.00a" can never match by reading just "4.00".
    if (error != std::errc() || stop != end)
        return ::testing::AssertionFailure() << "from_chars does not read all of " << number;
    return ::testing::AssertionSuccess();
}

// Comparing the bits keeps 0 and -0 apart, which == would treat as equal.
std::uint64_t BitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

// Holds the shortcut's reading of `text` to from_chars', bit for bit (so the
// sign of a zero counts), and ReadDecimal's whole reading to the general
// one's. Returns whether the shortcut took the text.
bool CheckDecimal(const std::string& text) {
    SCOPED_TRACE(text);
    const Text wide = W(text);
    // 7 is a sentinel. The check below fails if ReadPlainDecimal writes the value when it refuses
    // the text.
    double fast = 7;
    const bool taken = ReadPlainDecimal(wide, fast);
    if (taken) {
        for (const bool portable : {false, true}) {
            double expected = 0;
            EXPECT_TRUE(FromCharsReads(text, expected, portable));
            EXPECT_EQ(BitsOf(fast), BitsOf(expected))
                << fast << " against " << expected << (portable ? " (strtod)" : "");
        }
    } else {
        EXPECT_EQ(fast, 7) << "the value is left alone when the shortcut is not taken";
    }
    double value = 0;
    double general = 0;
    // Whether or not the shortcut applies, ReadDecimal must match ReadDecimalByChars in both its
    // success flag and the bits it reads.
    EXPECT_EQ(ReadDecimal(wide, value), ReadDecimalByChars(wide, general));
    EXPECT_EQ(BitsOf(value), BitsOf(general));
    return taken;
}

// The rows mark the edges of the shortcut's reach. It refuses any text with more than 19 digits,
// leading zeros counted. It also refuses digits that, read as one whole number, pass 2^53:
// "9007199254740993" is refused, and "1.000000000000000000" is refused because its digits read as
// 10^18. Exponents, blanks, second separators and signs out of place go to the general path.
TEST(ReadPlainDecimal, GivesWhatFromCharsGivesOnTrickyCases) {
    struct Row {
        const char* why;
        const char* input;
        bool taken;
    } rows[] = {
        {"zero", "0", true},
        {"negative zero keeps its sign", "-0", true},
        {"negative zero with decimals", "-0.000", true},
        {"positive sign", "+0,5", true},
        {"comma", "3,10", true},
        {"point", "3.10", true},
        {"one tenth is rounded", "0.1", true},
        {"three tenths is rounded", "0.3", true},
        {"leading separator", ".5", true},
        {"leading separator with a sign", "-,5", true},
        {"trailing separator", "5.", true},
        {"leading zeros", "0001.25", true},
        {"19 digits, leading zeros among them", "00000000000000001.25", true},
        {"20 digits, leading zeros among them", "000000000000000001.25", false},
        {"18 decimals after a zero", "0.000000000000000001", true},
        {"19 decimals without the zero before the separator", ",0000000000000000012", true},
        {"20 decimals", "0.00000000000000000001", false},
        {"19 decimals, a sign too", "-.0000000000000000012", true},
        {"ten decimals as tcDe10 writes them", "123.4567890123", true},
        {"the largest exact whole number", "9007199254740992", true},
        {"just past it", "9007199254740993", false},
        {"one below it", "9007199254740991", true},
        {"2^53 with a separator inside", "900719925474099.2", true},
        {"2^53 + 1 with a separator inside", "90071992547409.93", false},
        {"2^53 - 1 with every decimal", "0.9007199254740991", true},
        {"15 significant digits", "123456789012.345", true},
        {"16 significant digits", "1234567890123.456", true},
        {"17 significant digits", "12345678901234.567", false},
        {"the largest double's digits", "1.7976931348623157", false},
        {"trailing zeros cost digits", "1.000000000000000000", false},
        {"past 2^64 when read whole", "99999999999999999999", false},
        {"2^64, which wraps around to zero when read whole", "18446744073709551616", false},
        {"2^64 + 3, which wraps around to three", "18446744073709551619", false},
        {"trailing zeros within reach", "1.00000000000000", true},
        {"a halfway case of doubles", "4503599627370496.5", false},
        {"exponent", "1e5", false},
        {"exponent after decimals", "2.5E-3", false},
        {"two separators", "1.234,56", false},
        {"blank inside", "1 000", false},
        {"blank around", " 1", false},
        {"sign alone", "-", false},
        {"separator alone", ".", false},
        {"empty", "", false},
        {"two signs", "+-1", false},
        {"sign after digits", "1-", false},
        {"full-width digit", "１", false},
        {"infinity", "inf", false},
        {"hexadecimal", "0x10", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(CheckDecimal(row.input), row.taken);
    }
}

// Plain decimals drawn from a fixed seed (the engine's own bits, no library
// distribution, so every platform draws the same): many and few digits and
// decimals, leading and trailing zeros, signs, either separator, whole
// numbers on both sides of 2^53.
TEST(ReadPlainDecimal, GivesWhatFromCharsGivesOnASweep) {
    std::mt19937_64 random(53);
    const auto below = [&](std::uint64_t n) { return random() % n; };
    const auto digitsOf = [&](std::size_t count) {
        std::string digits;
        for (std::size_t k = 0; k < count; ++k) digits += static_cast<char>('0' + below(10));
        return digits;
    };
    // Half the texts get no sign, and a quarter get "-" or "+" each. One in four gets 0 to 5
    // leading zeros. A point or comma goes at `point`. At the end of the digits it is added only
    // one time in eight, which gives a trailing separator such as "5.".
    const auto decorate = [&](std::string digits, std::size_t point) {
        const char* const signs[] = {"", "", "-", "+"};
        std::string text = signs[below(4)];
        text += std::string(below(4) == 0 ? below(6) : 0, '0');
        text += digits.substr(0, point);
        if (point < digits.size() || below(8) == 0) text += below(2) ? '.' : ',';
        text += digits.substr(point);
        return text;
    };
    std::size_t taken = 0;
    std::size_t total = 0;
    const auto check = [&](const std::string& text) {
        ++total;
        if (CheckDecimal(text)) ++taken;
    };
    for (int n = 0; n < 200000; ++n) {
        // Any number of digits, the separator anywhere among them.
        const std::string digits = digitsOf(1 + below(24));
        check(decorate(digits, below(digits.size() + 1)));
    }
    for (int n = 0; n < 200000; ++n) {
        // Whole numbers up to just past 2^53, with up to 20 decimals.
        const std::uint64_t whole = below((std::uint64_t{1} << 53) + 64);
        const std::string digits = std::to_string(whole);
        const std::size_t decimals = below(21);
        const std::string padded =
            std::string(decimals > digits.size() ? decimals - digits.size() : 0, '0') + digits;
        check(decorate(padded, padded.size() - decimals));
    }
    // The 81 whole numbers from 2^53 - 40 to 2^53 + 40, each with the separator at every place.
    for (std::uint64_t whole = (std::uint64_t{1} << 53) - 40;
         whole <= (std::uint64_t{1} << 53) + 40; ++whole) {
        // Either side of 2^53, the separator at every place.
        const std::string digits = std::to_string(whole);
        for (std::size_t point = 0; point <= digits.size(); ++point) check(decorate(digits, point));
    }
    for (int n = 0; n < 50000; ++n) {
        // Few digits after many zeros: tiny values, down to 19 decimals and past.
        const std::size_t zeros = below(20);
        const std::string digits = std::string(zeros, '0') + digitsOf(1 + below(3));
        check(decorate(digits, below(2)));
    }
    // Most of the sweep is within the shortcut's reach, and some is not.
    EXPECT_GT(taken, total / 2);
    EXPECT_LT(taken, total);
}

// Texts that are no plain decimal, or are around one: the whole reading
// gives what the general path gives, whichever way it goes.
TEST(ReadDecimal, GivesWhatTheGeneralPathGives) {
    std::mt19937_64 random(7);
    // Exponents, blanks, inf, nan and 2^53 + 1 push most joins off the shortcut. CheckDecimal's
    // own expectations do the checking, and its return value is ignored.
    const std::string pieces[] = {
        "0", "1", "5",  "9",  "12", "000", ".", ",",   "-",   "+",
        "e", "E", "e-", "e+", " ",  "\t",  "x", "inf", "nan", "9007199254740993"};
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        for (std::uint64_t k = 1 + random() % 8; k > 0; --k)
            text += pieces[random() % std::size(pieces)];
        CheckDecimal(text);
    }
    // Fixed cases cover overflow and underflow with both signs, and blanks or CR LF around a comma
    // number.
    for (const char* text : {"1e400", "-1e400", "1e-400", "-1e-400", " 2,5 ", "\r\n7\r\n"})
        CheckDecimal(text);
}

// ValueOfDigits must equal TryStrToInt on the SomenteNumeros result, or 0 when that fails. So a
// value past the largest int32 gives 0, not a wrapped number, while any number of leading zeros
// still reads.
TEST(ValueOfDigits, ReadsTheDigitsSomenteNumerosKeeps) {
    struct Row {
        const char* why;
        const char* input;
        std::int32_t expected;
    } rows[] = {
        {"plain", "123", 123},
        {"signs and separators go", "-1.000", 1000},
        {"no digit", "abc", 0},
        {"empty", "", 0},
        {"leading zeros", "0000000000000000000042", 42},
        {"the largest int32", "2147483647", 2147483647},
        {"past the largest int32", "2147483648", 0},
        {"far past it", "99999999999999999999999", 0},
        {"full-width digits are not ASCII", "１2", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const Text input = W(row.input);
        EXPECT_EQ(ValueOfDigits(input), row.expected);
        EXPECT_EQ(ValueOfDigits(input), TryStrToInt(SomenteNumeros(input)).value_or(0));
    }
}

// The rows expect a value only for texts with no ampersand, even a lone one as in "A & B". Such a
// value must equal the full revert, trimming included.
TEST(RevertedWithoutEscapes, IsTheRevertedTextWhenThereIsNothingToRevert) {
    struct Row {
        const char* why;
        const char* input;
        bool plain;
    } rows[] = {
        {"plain text", "CAIXA", true},          {"trimmed", " \t CAIXA 12 \r\n", true},
        {"blanks only", "   ", true},           {"empty", "", true},
        {"an escape", "A &amp; B", false},      {"a reference", "VEDA&#199;&#195;O", false},
        {"an ampersand alone", "A & B", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const Text input = W(row.input);
        const auto plain = RevertedWithoutEscapes(input);
        ASSERT_EQ(plain.has_value(), row.plain);
        if (plain) {
            EXPECT_EQ(U8(*plain), U8(ReverterFiltroTextoXML(input)));
        }
    }
}

// The rows expect a 1-based position, with 0 when the text is not found. The search starts at the
// offset, so "aa" in "aaaa" from 3 is found at 3, but from 4 it is not found because only one
// character is left. Offset 0 searches from the start, and an empty sub always gives 0.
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
