/*
 * Checks the single-byte code page conversions (Widen, Narrow, AnsiToChar, HoldsInAnsi), UTF-8
 * decoding and encoding, and the text helpers for trimming, searching, case folding and replacing.
 * Most tests build a plain reference in the test itself, such as a loop over bytes or
 * std::u16string_view::find. They then require the library's fast, block-wise or one-pass routines
 * to agree with it at every position. SearchTexts supplies inputs to several search tests, so
 * changing it changes their coverage.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/ascii.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;
using test::W;

// Each of the 256 bytes must widen to exactly one UTF-16 unit and narrow back to the same byte.
// The table therefore has no gaps and no two bytes sharing a character.
TEST(AnsiCodePage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const Text wide = Widen(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(Narrow(wide), all);
}

TEST(AnsiCodePage, MapsWindows1252Characters) {
    EXPECT_EQ(AnsiToChar(0x80), u'\u20AC');
    EXPECT_EQ(AnsiToChar(0xE7), u'ç');
    EXPECT_EQ(AnsiToChar(0x9F), u'\u0178');
    // Byte 0x81 widens to U+0081, so later tests count U+0081 as held by the code page, while
    // U+0080 is not (byte 0x80 is the euro sign).
    EXPECT_EQ(AnsiToChar(0x81), u'\u0081');  // unassigned: the C1 control
    EXPECT_EQ(Narrow(u"€ç\u0081"), "\x80\xE7\x81");
}

TEST(AnsiCodePage, UnmappableCharactersNarrowToQuestionMark) {
    EXPECT_EQ(Narrow(u"a\u4E2Db"), "a?b");
    EXPECT_EQ(Narrow(u"x\U0001F600y"), "x?y");  // a surrogate pair is one character
    // U+FEFF has no byte in the code page, so it narrows to '?' like any other unmappable
    // character.
    EXPECT_EQ(Narrow(u"\uFEFF<"), "?<");
}

TEST(Utf8, DecodesAndEncodes) {
    // The text includes a character beyond U+FFFF, so the round trip goes through a surrogate
    // pair.
    const Text text = u"Ação €\U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"ç"), "\xC3\xA7");
}

// A surrogate without its partner becomes U+FFFD (the three bytes EF BF BD) in UTF-8 and '?' when
// narrowed. In the last row, the lone high surrogate does not pair with the high half of the full
// pair after it, so the result is two characters: the replacement, then the pair.
TEST(Utf8, LoneSurrogatesAreOneUnknownCharacterEach) {
    struct Row {
        const char* why;
        Text text;
        const char* utf8;
        const char* narrowed;
    } rows[] = {
        {"high surrogate at the end", Text(u"a") + char16_t(0xD83D), "a\xEF\xBF\xBD", "a?"},
        {"low surrogate alone", Text(1, char16_t(0xDE00)) + u"b",
         "\xEF\xBF\xBD"
         "b",
         "?b"},
        {"high surrogate before a plain character", Text(1, char16_t(0xD83D)) + u"ç",
         "\xEF\xBF\xBD\xC3\xA7", "?\xE7"},
        {"pair after a lone high surrogate", Text(1, char16_t(0xD83D)) + u"\U0001F600",
         "\xEF\xBF\xBD\xF0\x9F\x98\x80", "??"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ToUtf8(row.text), row.utf8);
        EXPECT_EQ(Narrow(row.text), row.narrowed);
    }
}

// Malformed input is replaced byte by byte when no valid sequence starts there. The two-byte
// overlong form gives two replacements and the encoded surrogate gives three. A lead byte cut
// short, by the end or by a plain 'a', gives one replacement and keeps what follows. A leading
// byte-order mark is decoded as U+FEFF, not dropped.
TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
    struct Row {
        const char* why;
        std::string bytes;
        Text expected;
    } rows[] = {
        {"lone continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"truncated sequence at end", "a\xC3", u"a\uFFFD"},
        {"overlong encoding", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"Latin-1 byte",
         "\xE7"
         "a",
         u"\uFFFDa"},
        {"byte-order mark stays", "\xEF\xBB\xBF<", u"\uFEFF<"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(FromUtf8(row.bytes)), U8(row.expected));
    }
    // 0xE7 followed by nothing is an unfinished three-byte lead, so the check fails. C3 A7 is the
    // complete encoding of ç.
    EXPECT_FALSE(IsValidUtf8("\xE7"));
    EXPECT_TRUE(IsValidUtf8("\xC3\xA7 ok"));
}

TEST(Utf8, OnePassConversionsMatchTheirTwoSteps) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    // WidenedUtf8 must equal reading the bytes through the code page, encoding that as UTF-8, and
    // widening each UTF-8 byte. The second call shows that its text argument is put in front of
    // the result.
    EXPECT_EQ(U8(WidenedUtf8(every)), U8(Widen(ToUtf8(Widen(every)))));
    EXPECT_EQ(U8(WidenedUtf8("\xE7", u"<p/>")), U8(u"<p/>" + Widen(ToUtf8(u"ç"))));

    for (const char* bytes :
         {"a\x80"
          "b",
          "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82\xAC\xC3\xA7",
          "\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xEF\xBB\xBF<", "\xC2\x81\xC2\x80", ""}) {
        SCOPED_TRACE(bytes);
        // Utf8ToAnsi must give what decoding and then narrowing give, for malformed, multi-byte,
        // byte-order-mark and empty inputs alike.
        EXPECT_EQ(Utf8ToAnsi(bytes), Narrow(FromUtf8(bytes)));
    }
}

TEST(Utf8, ConversionsHoldWhereverRunsOfAsciiEnd) {
    // ASCII is passed over in blocks, and in runs of four: put one or two
    // other bytes at every place of texts a few runs long.
    for (std::size_t length = 1; length <= 140; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const char* other : {"\xE7", "\x80", "\xC3\xA7", "\xE2\x82\xAC", "\xFF"}) {
                // The replacement can be up to four bytes, so the text grows beyond length. For
                // example, length 3 with "\xE2\x82\xAC" at 1 becomes "a", E2 82 AC, "a", five
                // bytes.
                std::string bytes(length, 'a');
                bytes.replace(at, 1, other);
                SCOPED_TRACE(bytes);
                Text widened;
                std::string utf8;
                // The reference converts one byte at a time, so no block or run logic can hide in
                // it.
                for (const char b : bytes) {
                    widened += AnsiToChar(static_cast<unsigned char>(b));
                    utf8 += ToUtf8(Text(1, AnsiToChar(static_cast<unsigned char>(b))));
                }
                ASSERT_EQ(U8(Widen(bytes)), U8(widened));
                ASSERT_EQ(Narrow(widened), bytes);
                ASSERT_EQ(U8(WidenedUtf8(bytes)), U8(Widen(utf8)));
                ASSERT_EQ(Utf8ToAnsi(bytes), Narrow(FromUtf8(bytes)));
                // In place, the ASCII after a sequence is written behind
                // where it is read.
                std::string inPlace = bytes;
                // The in-place form writes into the same buffer it reads and returns the count of
                // bytes written, and resize cuts the string to that count.
                inPlace.resize(Utf8ToAnsi(inPlace, inPlace.data()));
                ASSERT_EQ(inPlace, Narrow(FromUtf8(bytes)));
            }
    // A surrogate pair is one "?" wherever it falls, across blocks too.
    for (std::size_t length = 1; length <= 20; ++length)
        for (std::size_t at = 0; at < length; ++at) {
            Text text(length, u'a');
            // The pair takes two units, so the text is length+1 units long while the narrowed form
            // keeps length bytes. For example, length 3 at 1 is "a", D83D, DE00, "a", which must
            // narrow to "a?a".
            text.replace(at, 1, u"\U0001F600");
            std::string expected(length, 'a');
            expected[at] = '?';
            ASSERT_EQ(Narrow(text), expected) << at;
        }
}

TEST(TextHelpers, TrimRemovesControlsAndBlanks) {
    // Trim strips blanks, tabs, line breaks and other control characters such as 0x01 from both
    // ends. A text of nothing but blanks trims to empty, and TrimRight leaves the left side alone.
    EXPECT_EQ(U8(Trim(u"\t \r\nabc \x01")), "abc");
    EXPECT_EQ(U8(Trim(u"   ")), "");
    EXPECT_EQ(U8(TrimRight(u" a ")), " a");
}

TEST(TextHelpers, PosIsOneBased) {
    EXPECT_EQ(Pos(u"ab", u"abab"), 1u);
    // The optional start is one-based too. Starting at 2 skips the match at 1 and finds the next
    // at 3. Zero means not found, and an empty needle or an empty haystack always gives 0.
    EXPECT_EQ(Pos(u"ab", u"abab", 2), 3u);
    EXPECT_EQ(Pos(u"b", u"ab"), 2u);
    EXPECT_EQ(Pos(u"x", u"ab"), 0u);
    EXPECT_EQ(Pos(u"", u"ab"), 0u);
    EXPECT_EQ(Pos(u"a", u""), 0u);
}

// Every text of a's and b's up to a length, behind runs of c's of several
// lengths, so that matches fall at every place within and across the blocks
// the searches work in.
std::vector<Text> SearchTexts() {
    std::vector<Text> shorts = {u""};
    // The loop goes by index because push_back may reallocate while it runs. Every text shorter
    // than 7 is extended by 'a' and by 'b', giving all 255 texts of length 0 to 7.
    for (std::size_t begin = 0; begin < shorts.size(); ++begin)
        if (shorts[begin].size() < 7)
            for (const char16_t c : {u'a', u'b'}) shorts.push_back(shorts[begin] + c);
    std::vector<Text> all;
    // Each of the five pads shifts where the a/b part starts, so the same patterns land at
    // different offsets relative to the search blocks.
    for (const std::size_t pad : {0, 9, 15, 16, 29})
        for (const Text& text : shorts) all.push_back(Text(pad, u'c') + text);
    return all;
}

TEST(TextHelpers, FindAgreesWithThePlainSearch) {
    const std::vector<Text> needles = {u"a",    u"ab", u"ba", u"aa", u"aba", u"bab", u"abba",
                                       u"aaaa", u"ca", u"cb", u"cc", u"bc",  u"cab", u""};
    for (const Text& haystack : SearchTexts())
        for (const Text& needle : needles)
            for (std::size_t from = 0; from <= haystack.size() + 1; ++from) {
                const std::size_t expected = TextView(haystack).find(needle, from);
                ASSERT_EQ(Find(haystack, needle, from), expected)
                    << U8(needle) << " in " << U8(haystack) << " from " << from;
                // The same expected position holds for the narrowed bytes, since every character
                // here narrows to one byte.
                ASSERT_EQ(Find(Narrow(haystack), Narrow(needle), from), expected)
                    << U8(needle) << " in the bytes of " << U8(haystack) << " from " << from;
                if (needle.size() == 1) {
                    ASSERT_EQ(FindChar(haystack, needle[0], from), expected)
                        << U8(needle) << " alone in " << U8(haystack) << " from " << from;
                }
            }
}

TEST(TextHelpers, AppendPositionsFindsEveryOccurrence) {
    for (const Text& text : SearchTexts()) {
        // The output starts with a 7 already in it, which checks that AppendPositions appends
        // after what is there, in ascending order, and does not clear the vector.
        std::vector<std::size_t> expected = {7};
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'a') expected.push_back(i);
        std::vector<std::size_t> found = {7};
        AppendPositions(text, u'a', found);
        ASSERT_EQ(found, expected) << U8(text);
    }
}

// Long stretches without the needle's first character are passed over a
// few blocks at a time: put a match, or a near miss, at every place of a
// text several such stretches long.
TEST(TextHelpers, FindAgreesWithThePlainSearchAcrossLongStretches) {
    for (std::size_t at = 0; at < 200; ++at)
        for (const TextView piece : {TextView(u"\r\n"), TextView(u"\r"), TextView(u"<det")}) {
            Text haystack(200, u'c');
            // When the piece overruns the end, replace still swaps only the units that exist, so
            // the string grows and resize cuts it back. For example, "<det" at 198 replaces two
            // units with four, and after cutting only "<d" remains, a near miss. A lone "\r" is a
            // near miss for "\r\n".
            haystack.replace(at, piece.size(), piece);
            haystack.resize(200);
            for (const TextView needle : {TextView(u"\r\n"), TextView(u"<det")})
                for (const std::size_t from : {std::size_t{0}, at / 2, at, at + 1}) {
                    const std::size_t expected = TextView(haystack).find(needle, from);
                    ASSERT_EQ(Find(haystack, needle, from), expected)
                        << at << " " << U8(Text(piece)) << " from " << from;
                    ASSERT_EQ(Find(Narrow(haystack), Narrow(needle), from), expected)
                        << at << " " << U8(Text(piece)) << " from " << from;
                }
        }
}

TEST(TextHelpers, AppendPositionsIn32BitsFindsEveryOccurrence) {
    for (const Text& text : SearchTexts()) {
        std::vector<std::uint32_t> expected = {7};
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'a') expected.push_back(static_cast<std::uint32_t>(i));
        std::vector<std::uint32_t> found = {7};
        // This is the overload that appends 32-bit positions; it must agree with the size_t one.
        AppendPositions(text, u'a', found);
        ASSERT_EQ(found, expected) << U8(text);
    }
}

// The check passes over ASCII several blocks at a time: a character of the
// code page, or one beyond it, at every place of a text a few runs long.
TEST(AnsiCodePage, HoldsInAnsiWhereverTheOtherCharacterStands) {
    // The lengths lie around 16 and 64 and past 128, so the odd character falls before, on and
    // after block edges.
    for (std::size_t length : {1, 15, 16, 17, 64, 65, 150})
        for (std::size_t at = 0; at < length; ++at)
            for (const char16_t other : {u'\u00E7', u'\u20AC', u'\u0081', u'\u4E2D', u'\u0080'}) {
                Text text(length, u'a');
                text[at] = other;
                // U+4E2D has no byte, and U+0080 has none either, because byte 0x80 widens to the
                // euro sign. U+0081 is held, because byte 0x81 widens to it.
                const bool inAnsi = other != u'\u4E2D' && other != u'\u0080';
                ASSERT_EQ(HoldsInAnsi(text), inAnsi) << length << " " << at << " " << int(other);
            }
    // With nothing outside ASCII, or no characters at all, the check holds.
    EXPECT_TRUE(HoldsInAnsi(Text(150, u'a')));
    EXPECT_TRUE(HoldsInAnsi(u""));
}

// The loader skips the check on text it widened from bytes: every byte,
// the unassigned ones included, widens to a character the code page holds.
TEST(AnsiCodePage, EveryByteWidensToACharacterTheCodePageHolds) {
    for (int b = 0; b < 256; ++b) {
        const Text widened = Widen(std::string(1, static_cast<char>(b)));
        ASSERT_TRUE(HoldsInAnsi(widened)) << b;
        ASSERT_EQ(Narrow(widened), std::string(1, static_cast<char>(b))) << b;
    }
}

TEST(TextHelpers, UpperAsciiKeepsAccents) {
    // Only A–Z and a–z change case; ç, ã, Ç and Ã come through untouched.
    EXPECT_EQ(U8(UpperAscii(u"cEan ção")), "CEAN çãO");
    EXPECT_EQ(U8(LowerAscii(u"ÇÃO Utf")), "ÇÃo utf");
}

TEST(TextHelpers, AsciiCaseFoldingComparesTextsAndBytesByCode) {
    using namespace std::string_view_literals;
    // This overload compares UTF-16 text with bytes, folding ASCII letters only.
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"UTF-8"sv, "utf-8"sv));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("<Signature"sv, "<signature"sv));
    // A byte above 7F equals itself, and the character of the same code.
    EXPECT_TRUE(
        EqualsIgnoringAsciiCase("\xC7"
                                "A"sv,
                                "\xC7"
                                "a"sv));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"\u00C7A"sv,
                                        "\xC7"
                                        "a"sv));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00E7"sv, "\xC7"sv));  // only ASCII letters fold
    // Texts of different lengths are unequal, even when they differ only by a hyphen.
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"utf8"sv, "utf-8"sv));
    // TrimView strips control characters and blanks from both ends of bytes, like Trim does for
    // text.
    EXPECT_EQ(TrimView(" \t\x01"
                       "a b\r\n"sv),
              "a b");
    // Hex digits of either case give their value, and any other character gives -1.
    EXPECT_EQ(HexDigitValue(u'f'), 15);
    EXPECT_EQ(HexDigitValue(u'G'), -1);
}

TEST(TextHelpers, ReplaceAllNeverRescansInsertedText) {
    // The search resumes after each inserted text. In "&amp;amp;" the first "&amp;" becomes "&"
    // and the search goes on at "amp;", leaving "&amp;". In "aaa" each a becomes aa exactly once,
    // giving six.
    EXPECT_EQ(U8(ReplaceAll(u"&amp;amp;", u"&amp;", u"&")), "&amp;");
    EXPECT_EQ(U8(ReplaceAll(u"aaa", u"a", u"aa")), "aaaaaa");
}

}  // namespace
}  // namespace quorbel
