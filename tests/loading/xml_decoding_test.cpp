/*
 * Tests the decoding helpers that turn loaded XML bytes into Text. They cover stream reads,
 * spotting a UTF-8 encoding declaration, finding or removing the first processing instruction,
 * byte conversions, entity decoding and escaping, spotting a signature, and choosing how a whole
 * file is decoded. Most tests are tables whose `why` string goes to SCOPED_TRACE, so a failing row
 * names itself. Files reach the decoders as Text with one character per byte (FileText). The last
 * test requires each byte-string overload to give what this widened-Text path gives.
 */
#include "loading/xml_decoding.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;
using test::W;

// A file's bytes as the load path carries them: one character per byte.
Text FileText(std::string_view bytes) { return Widen(bytes); }

// ReadStrFromStream returns at most the requested count and stops short at the end of the stream.
// After the 100-byte request yields only "ef", the position is still valid at 6, and a further
// read gives an empty string.
TEST(XmlDecoding, ReadStrFromStreamStopsAtTheEnd) {
    std::istringstream stream("abcdef");
    EXPECT_EQ(ReadStrFromStream(stream, 4), "abcd");
    EXPECT_EQ(stream.tellg(), 4);
    EXPECT_EQ(ReadStrFromStream(stream, 0), "");
    EXPECT_EQ(ReadStrFromStream(stream, 100), "ef");
    EXPECT_EQ(stream.tellg(), 6);  // usable after the short read
    EXPECT_EQ(ReadStrFromStream(stream, 3), "");

    // The length argument keeps the leading NUL. Getting all four bytes back shows the read
    // neither stops at NUL nor translates CR LF.
    std::istringstream binary(std::string("\x00\xFF\r\n", 4));
    EXPECT_EQ(ReadStrFromStream(binary, 4), std::string("\x00\xFF\r\n", 4));
}

// The match ignores letter case but accepts only `encoding="utf-8"` with double quotes and no
// blanks, and the match must end within the first 50 characters. The 16-character
// `encoding="utf-8"` after 34 spaces ends at character 50 and is accepted. After 35 spaces it ends
// at 51 and is refused.
TEST(XmlDecoding, XmlEhUTF8AcceptsOnlyTheExactDeclarationForm) {
    struct Row {
        const char* why;
        Text text;
        bool utf8;
    } rows[] = {
        {"usual declaration", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>", true},
        {"any letter case", u"<?xml version=\"1.0\" ENCODING=\"Utf-8\"?>", true},
        {"single quotes", u"<?xml version=\"1.0\" encoding='UTF-8'?>", false},
        {"blank before the equals sign", u"<?xml version=\"1.0\" encoding =\"UTF-8\"?>", false},
        {"name without hyphen", u"<?xml version=\"1.0\" encoding=\"UTF8\"?>", false},
        {"another encoding", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
        {"ends at the 50th character", Text(34, u' ') + u"encoding=\"utf-8\"", true},
        {"ends after the 50th character", Text(35, u' ') + u"encoding=\"utf-8\"", false},
        {"after characters beyond ASCII", u"<?xml ç€ encoding=\"UTF-8\"?>", true},
        {"a character beyond ASCII inside", u"<?xml encoding=\"UTF\u2010-8\"?>", false},
        {"empty text", u"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The Text and byte-string overloads must agree on every row.
        EXPECT_EQ(XmlEhUTF8(row.text), row.utf8);
        EXPECT_EQ(XmlEhUTF8(std::string_view(Narrow(row.text))), row.utf8);
    }
}

// The first "<?" to the next "?>" counts as the instruction wherever it stands, and only that span
// is removed. If either mark is missing, the declaration is empty and the text is unchanged. In
// "<?>x?>y" the closing search starts after the two-character opening, so the instruction runs to
// the second "?>".
TEST(XmlDecoding, FirstProcessingInstruction) {
    struct Row {
        const char* why;
        Text text;
        const char* declaration;
        const char* removed;
    } rows[] = {
        {"declaration at the start", u"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\"?>",
         "<a/>"},
        {"no instruction", u"<a/>", "", "<a/>"},
        {"unterminated instruction", u"<?xml <a/>", "", "<?xml <a/>"},
        {"instruction after other markup", u"<a/><?pi x?><b/>", "<?pi x?>", "<a/><b/>"},
        {"only the first of two", u"<?p?><?p?>", "<?p?>", "<?p?>"},
        {"the end is searched after the opening", u"<?>x?>y", "<?>x?>", "y"},
        {"empty text", u"", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(ObtemDeclaracaoXML(row.text)), row.declaration);
        EXPECT_EQ(U8(RemoverDeclaracaoXML(row.text)), row.removed);
    }
}

// Malformed UTF-8 (a lone 0xE7) becomes U+FFFD. The ANSI path maps 0xE7 and 0x80 to ç and €.
// DecodeToString picks by its flag: true decodes UTF-8, while false reads each byte as one
// character, so the two bytes of ç become "Ã§".
TEST(XmlDecoding, ByteConversions) {
    EXPECT_EQ(U8(UTF8ToNativeString("")), "");
    EXPECT_EQ(U8(UTF8ToNativeString("a\xC3\xA7")), "aç");
    EXPECT_EQ(U8(UTF8ToNativeString("a\xE7")), "a\uFFFD");
    EXPECT_EQ(NativeStringToUTF8(u"ç€"), "\xC3\xA7\xE2\x82\xAC");
    EXPECT_EQ(U8(AnsiToNativeString("\xE7\x80")), "ç€");
    EXPECT_EQ(U8(DecodeToString("\xC3\xA7", true)), "ç");
    EXPECT_EQ(U8(DecodeToString("\xC3\xA7", false)), "Ã§");
}

// Decoding and removal of the declaration happen only for the form XmlEhUTF8 accepts. A
// single-quoted declaration leaves everything one character per byte, declaration included. A
// leading byte-order mark survives as U+FEFF. Without a declaration the text is unchanged, and
// 0xE7 is already ç as one character.
TEST(XmlDecoding, ConverteXMLtoNativeStringDecodesOnlyTheExactDeclaration) {
    struct Row {
        const char* why;
        std::string bytes;
        const char* expected;
    } rows[] = {
        {"declared UTF-8: decoded, declaration removed",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>a\xC3\xA7</x>", "<x>aç</x>"},
        {"byte-order mark stays as U+FEFF",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><x/>", "\uFEFF<x/>"},
        {"malformed UTF-8 becomes U+FFFD", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xE7</x>",
         "<x>\uFFFD</x>"},
        {"single-quoted declaration is left undecoded",
         "<?xml version=\"1.0\" encoding='UTF-8'?><x>\xC3\xA7</x>",
         "<?xml version=\"1.0\" encoding='UTF-8'?><x>Ã§</x>"},
        {"no declaration: unchanged", "<x>\xE7</x>", "<x>ç</x>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(ConverteXMLtoNativeString(FileText(row.bytes))), row.expected);
    }
}

// Undeclared text gets the double-quoted UTF-8 declaration in front, and its ç is encoded as two
// bytes held one per character ("Ã§"). Declared text comes back untouched, with ç still a single
// character. Empty text yields just the declaration.
TEST(XmlDecoding, ConverteXMLtoUTF8HoldsOneBytePerCharacter) {
    EXPECT_EQ(U8(ConverteXMLtoUTF8(u"<x>ç</x>")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>Ã§</x>");
    const Text declared = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>ç</x>";
    EXPECT_EQ(U8(ConverteXMLtoUTF8(declared)), U8(declared));
    EXPECT_EQ(U8(ConverteXMLtoUTF8(u"")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

// With decoding on, the bytes are made Text (UTF-8 or one per byte, by the third argument) and the
// kCharacterEntities names are replaced. "&amp;lt;" ends as "<" because the "&lt;" that the amp
// replacement leaves is replaced later. "&amp;amp;" stops at "&amp;". Names are case-sensitive,
// and &#39; is the only numeric form replaced.
TEST(XmlDecoding, ParseTextDecodesKnownEntities) {
    struct Row {
        const char* why;
        std::string bytes;
        bool utf8;
        const char* expected;
    } rows[] = {
        {"escaped entity decoded twice", "a&amp;lt;b", false, "a<b"},
        {"escaped ampersand decoded once", "&amp;amp;", false, "&amp;"},
        {"entity names are case-sensitive", "&AMP;&Lt;", false, "&AMP;&Lt;"},
        {"accented capital", "&Ccedil;&Atilde;O", false, "ÇÃO"},
        {"numeric reference left alone", "&#231;&#xE7;", false, "&#231;&#xE7;"},
        {"both apostrophes", "&apos;&#39;", false, "''"},
        {"every occurrence", "&lt;&lt;&gt;&quot;", false, "<<>\""},
        {"unknown entity left alone", "&nbsp;&ntilde;", false, "&nbsp;&ntilde;"},
        {"ANSI bytes widened", "\xE7&eacute;", false, "çé"},
        {"UTF-8 bytes decoded", "\xC3\xA7&eacute;", true, "çé"},
        {"no entities", "<cEAN>7891000100103</cEAN>", false, "<cEAN>7891000100103</cEAN>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(ParseText(row.bytes, true, row.utf8)), row.expected);
    }
}

// The entities replaced one after the other, each over the whole result of
// the one before: the plain definition the decoding must match.
Text DecodeOneEntityAtATime(std::string_view bytes, bool utf8) {
    // This is the reference ParseText must equal: decode first, then one ReplaceAll per table
    // entry in table order, each over the previous result.
    Text text = DecodeToString(bytes, utf8);
    for (const CharacterEntity& entity : kCharacterEntities)
        text = ReplaceAll(std::move(text), entity.name, entity.character);
    return text;
}

// The fragment pieces let entities split across pieces or form from neighbours. Every
// concatenation of one to four pieces is checked, 12 + 144 + 1728 + 20736 strings, each with and
// without UTF-8.
TEST(XmlDecoding, ParseTextMatchesReplacingOneEntityAtATime) {
    // Pieces that build escaped, broken, nested and adjacent entities.
    const std::string pieces[] = {"&",     "amp;", "lt;",  "l",       "t;",   ";",
                                  "&amp;", "&lt;", "#39;", "Ccedil;", "apos", "\xC3\xA7"};
    // ASSERT_EQ inside the lambda returns only from the lambda, so the sweep goes on past a
    // failing string.
    const auto check = [](const std::string& bytes) {
        SCOPED_TRACE(bytes);
        for (const bool utf8 : {false, true})
            ASSERT_EQ(U8(ParseText(bytes, true, utf8)), U8(DecodeOneEntityAtATime(bytes, utf8)));
    };
    for (const char* bytes : {"&amp;lt;", "&amp;amp;", "&&lt;", "&l&lt;t;", "&amp;amp;lt;",
                              "&am&amp;p;", "&amp;#39;", "a &Ccedil;&amp;&otilde;&uuml;&"})
        check(bytes);
    // Every sequence of up to four pieces.
    std::vector<std::string> sequences = {""};
    // Each round extends every sequence of the previous round by every piece, so round n checks
    // exactly the 12^n strings of n pieces. The empty start is never checked itself.
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& sequence : sequences)
            for (const std::string& piece : pieces) longer.push_back(sequence + piece);
        for (const std::string& bytes : longer) check(bytes);
        sequences = std::move(longer);
    }
}

// With decoding off, the five markup characters are escaped and 0xE7 is widened to ç. An existing
// "&lt;" is escaped again rather than kept.
TEST(XmlDecoding, ParseTextWithoutDecodeEscapes) {
    EXPECT_EQ(U8(ParseText("a&<b>\"'\xE7", false, false)), "a&amp;&lt;b&gt;&quot;&#39;ç");
    EXPECT_EQ(U8(ParseText("&lt;", false, true)), "&amp;lt;");
}

// Any element whose name starts with "signature" in any letter case counts. A namespace prefix, an
// end tag or the bare word does not.
TEST(XmlDecoding, XmlEstaAssinado) {
    struct Row {
        const char* why;
        Text text;
        bool signed_;
    } rows[] = {
        {"Signature element", u"<NFe><Signature xmlns=\"x\"/></NFe>", true},
        {"in capitals", u"<SIGNATURE>", true},
        {"any element beginning so", u"<SignatureValue>", true},
        {"namespace prefix", u"<ds:Signature>", false},
        {"end tag only", u"</Signature>", false},
        {"word without a tag", u"signature", false},
        {"empty text", u"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(XmlEstaAssinado(row.text), row.signed_);
    }
}

// UTF-8 is recognised from a byte-order mark, from a declaration in any legal form naming UTF-8,
// or from valid UTF-8 bytes when no encoding is declared. A declaration naming another encoding
// wins even over valid UTF-8 bytes, and the declaration is then kept. When UTF-8, decoding drops
// the mark and the file's first declaration only. A later document's declaration is neither used
// nor removed.
TEST(XmlDecoding, FileDecodingRecognisesUtf8InEveryForm) {
    struct Row {
        const char* why;
        std::string bytes;
        bool utf8;
        const char* expected;
    } rows[] = {
        {"byte-order mark without declaration", "\xEF\xBB\xBF<x>\xC3\xA7</x>", true, "<x>ç</x>"},
        {"byte-order mark goes with the declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xC3\xA7</x>", true, "<x>ç</x>"},
        {"single quotes", "<?xml version='1.0' encoding='UTF-8'?><x>\xC3\xA7</x>", true,
         "<x>ç</x>"},
        {"blanks around the equals sign",
         "<?xml version=\"1.0\" encoding = \"UTF-8\"?><x>\xC3\xA7</x>", true, "<x>ç</x>"},
        {"lower-case name, standalone and a blank before the end",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<x>\xC3\xA7</x>", true,
         "\n<x>ç</x>"},
        {"declaration without encoding, valid UTF-8", "<?xml version=\"1.0\"?><x>\xC3\xA7</x>",
         true, "<x>ç</x>"},
        {"no declaration, valid UTF-8", "<x>\xC3\xA7\xE2\x82\xAC</x>", true, "<x>ç€</x>"},
        {"no declaration, plain ASCII", "<x>a</x>", true, "<x>a</x>"},
        {"no declaration: a later document's own declaration is not taken for the file's",
         "<x>\xC3\xA7</x>\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><y/>", true,
         "<x>ç</x>\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><y/>"},
        {"declared UTF-8 with malformed bytes follows the declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xE7</x>", true, "<x>\uFFFD</x>"},
        {"no declaration, Windows-1252 bytes", "<x>\xE7\x80</x>", false, "<x>ç€</x>"},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>\xE7</x>", false,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>ç</x>"},
        {"declared ISO-8859-1 wins over bytes that are valid UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>\xC3\xA7</x>", false,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>Ã§</x>"},
        {"a stylesheet instruction is no declaration", "<?xml-stylesheet href=\"a\"?><x>\xE7</x>",
         false, "<?xml-stylesheet href=\"a\"?><x>ç</x>"},
        {"encoding named only in content is no declaration", "<x encoding=\"UTF-8\">\xE7</x>",
         false, "<x encoding=\"UTF-8\">ç</x>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const Text text = FileText(row.bytes);
        EXPECT_EQ(IsUtf8File(text), row.utf8);
        EXPECT_EQ(U8(DecodeFileText(text)), row.expected);
    }
}

// The load path decodes a file straight from its bytes; it must give what
// the widened text gives.
TEST(XmlDecoding, FileBytesDecodeAsTheirWidenedText) {
    // The rows reach edge cases of the byte path: doubled marks, a mark alone, blanks before or an
    // unclosed declaration, malformed bytes inside it, characters the code page lacks, and an
    // empty file.
    struct Row {
        const char* why;
        std::string bytes;
    } rows[] = {
        {"declared UTF-8 with accents",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xC3\xA7</x>"},
        {"byte-order mark and declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<x>\xE2\x82\xAC</x>"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\"?><x/>"},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
        {"blanks before the declaration", " \r\n\t<?xml version=\"1.0\" encoding=\"UTF-8\"?><x/>"},
        {"declaration never closed", "<?xml version=\"1.0\" encoding=\"UTF-8\" <x>\xC3\xA7</x>"},
        {"a character the code page lacks before \">\" inside the declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" x=\"\xE2\x84\xA6>\"?><x/>"},
        {"malformed bytes inside the declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" x=\"\xC3\"?><x>\xFF</x>"},
        {"characters beyond the code page", "<x>\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBD</x>"},
        {"malformed after valid", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xE2\x82</x>"},
        {"no declaration, Windows-1252 bytes", "<x>\xE7\x80</x>"},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>\xE7</x>"},
        {"empty file", ""},
        {"signed", "<NFe>\xE7<Signature xmlns=\"x\"/></NFe>"},
        {"signature name broken by a non-ASCII byte",
         "<NFe><Sign\xE7"
         "ature/></NFe>"},
        {"signature name in other letter case after UTF-8", "\xC3\xA7<sIgNaTuReValue>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const Text text = FileText(row.bytes);
        // ASSERT_EQ here ends the whole test on a mismatch, so later rows go unchecked.
        ASSERT_EQ(IsUtf8File(std::string_view(row.bytes)), IsUtf8File(text));
        // DecodeUtf8File is compared only for UTF-8 files, by its bytes against Narrow of the
        // widened result.
        if (IsUtf8File(text)) {
            EXPECT_EQ(DecodeUtf8File(row.bytes), Narrow(DecodeFileText(text)));
        }
        EXPECT_EQ(XmlEhUTF8(std::string_view(row.bytes)), XmlEhUTF8(text));
        EXPECT_EQ(U8(ConverteXMLtoUTF8(std::string_view(row.bytes))), U8(ConverteXMLtoUTF8(text)));
        // The signature check on raw bytes must match it on the converted text and on WidenedUtf8,
        // even with a non-ASCII byte inside the name or mixed case after UTF-8.
        EXPECT_EQ(XmlEstaAssinado(std::string_view(row.bytes)),
                  XmlEstaAssinado(ConverteXMLtoUTF8(text)));
        EXPECT_EQ(XmlEstaAssinado(std::string_view(row.bytes)),
                  XmlEstaAssinado(WidenedUtf8(row.bytes)));
    }
}

}  // namespace
}  // namespace quorbel
