/*
 * Tests FindXmlFault, the well-formedness check applied to loaded files. A fault reports a single
 * problem, with a Portuguese reason, a 1-based line and column, and a byte offset. Tables list
 * faulty texts with their expected reason and place, and texts that must pass, among them several
 * documents in one file, stray text between them, and Windows-1252 or UTF-8 bytes. Every file
 * under the test data directory, read as LoaderText reads it, must pass except three listed broken
 * files. The overload that fills XmlLandmarks is compared with plain byte searches. ContentRunEnd
 * must give the same end in both of its reading modes.
 */
#include "loading/xml_wellformed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ascii.h"
#include "loading/xml_decoding.h"
#include "test_support.h"

namespace quorbel {
namespace {

using namespace std::string_literals;
using test::U8;

// A start tag of `count` attributes a0="" a1="" ..., then `extra`.
std::string ManyAttributes(int count, const std::string& extra) {
    // Both prefixes are bound to the same namespace, so p:x and q:x share one expanded name. In
    // the result, the attributes a0 to a19 take 6 bytes each below 10 and 7 from 10 on: 26 + 60 +
    // 70 = 156 bytes. An appended " a7=''" therefore puts its name at column 158.
    std::string tag = "<a xmlns:p='u' xmlns:q='u'";
    for (int i = 0; i < count; ++i) tag += " a" + std::to_string(i) + "=''";
    return tag + extra + "/>";
}

// The place is the byte that shows the fault. It is the end tag for a mismatch and the start tag
// of the innermost open element when the text ends. It is the value for "nItem=1" (column 12) and
// the repeated name for "Id" (column 30). Faults met before the first element count only once an
// element follows, and the first such fault is the one reported.
TEST(XmlWellFormed, FaultsComeWithTheirReasonAndPlace) {
    struct Row {
        const char* why;
        std::string text;
        const char* reason;
        std::size_t line;
        std::size_t column;
    } rows[] = {
        // Tags
        {"end tag cut short", "<NFe><prod></prod</NFe>", "a tag </prod não termina com '>'", 1, 12},
        {"start tag cut by the end of the text", "<NFe><prod", "a tag <prod não termina com '>'", 1,
         6},
        {"end tag of another element", "<NFe>\n  <det></prod>\n</NFe>",
         "tag <det> fechada por </prod>", 2, 8},
        {"names compared in their letter case", "<NFe></nfe>", "tag <NFe> fechada por </nfe>", 1,
         6},
        {"text ends with the root open", "<NFe><det></det>",
         "tag <NFe> não fechada até o fim do arquivo", 1, 1},
        {"the innermost open element is the one reported", "<NFe>\r\n<det>\r\n<prod>x",
         "tag <prod> não fechada até o fim do arquivo", 3, 1},
        {"'<' in text", "<a>1 < 2</a>", "'<' que não inicia uma tag", 1, 6},
        {"'<' at the very end", "<a></a><", "'<' que não inicia uma tag", 1, 8},
        {"end tag with no element open", "<NFe/>\n</NFe>", "tag </NFe> sem tag de abertura", 2, 1},
        {"end tag without a name", "<a></>", "a tag </ não termina com '>'", 1, 4},
        {"blank inside an end tag's name", "<a></a b>", "a tag </a não termina com '>'", 1, 4},
        {"'/' inside a start tag", "<a / >", "a tag <a não termina com '>'", 1, 1},
        {"two colons in a name", "<a:b:c/>", "nome de tag malformado: <a:b:c>", 1, 1},
        {"name starting with a colon", "<:a/>", "nome de tag malformado: <:a>", 1, 1},
        {"local part starting with a digit", "<p:1 xmlns:p='u'/>", "nome de tag malformado: <p:1>",
         1, 1},
        // Tags inside an indented document, which the scan reads in its own loop
        {"end tag differing after its eighth byte",
         "<NFe>\n  <enderEmitX>\n  </enderEmitY>\n</NFe>\n",
         "tag <enderEmitX> fechada por </enderEmitY>", 3, 3},
        {"end tag one byte longer than a name of eight",
         "<NFe>\n  <abcdefgh>\n  </abcdefghi>\n</NFe>\n", "tag <abcdefgh> fechada por </abcdefghi>",
         3, 3},
        {"end tag cut short of the name", "<NFe>\n  <infAdic>\n  </infAd>\n</NFe>\n",
         "tag <infAdic> fechada por </infAd>", 3, 3},
        {"'/' and a blank ending an empty element", "<NFe>\n    <a/ >\n</NFe>\n",
         "a tag <a não termina com '>'", 2, 5},
        {"'<' and a blank after the indentation", "<NFe>\n    < a/>\n</NFe>\n",
         "'<' que não inicia uma tag", 2, 5},
        {"']]>' after the indentation", "<NFe>\n  <det>\n  ]]>\n</NFe>\n",
         "']]>' fora de uma seção CDATA", 3, 3},
        {"control character after the indentation", "<NFe>\n    \x01<a/>\n</NFe>\n",
         "caractere de controle 0x01 que o XML não permite", 2, 5},
        {"control character after tabs and CRLF", "<NFe>\r\n\t\t\x02</NFe>\r\n",
         "caractere de controle 0x02 que o XML não permite", 2, 3},
        {"a declaration ends with its element in a document",
         "<NFe>\n  <det xmlns:p='u'>\n    <p:a/>\n  </det>\n  <p:b/>\n</NFe>\n",
         "prefixo 'p' não declarado", 5, 3},
        {"the last end tag cut by the end of the text", "<NFe>\n  <det>x</det>\n</NFe",
         "a tag </NFe não termina com '>'", 3, 1},
        // Attributes
        {"value without quotes", "<det nItem=1>", "valor do atributo 'nItem' sem aspas", 1, 12},
        {"attribute without a value", "<a b>", "atributo 'b' sem valor", 1, 4},
        {"value never closed", "<a b=\"x/>", "valor do atributo 'b' sem aspas de fechamento", 1, 6},
        {"quotes of two kinds do not pair", "<a b=\"x'/>",
         "valor do atributo 'b' sem aspas de fechamento", 1, 6},
        {"'<' in a value", "<a b='<'/>", "'<' no valor do atributo 'b'", 1, 7},
        {"no blank between attributes", "<a b=\"1\"c=\"2\"/>",
         "falta espaço antes do atributo 'c' na tag <a>", 1, 9},
        {"attribute written twice", "<infNFe Id='1' versao='4.00' Id='2'>",
         "atributo 'Id' repetido", 1, 30},
        {"two prefixes of one namespace", "<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>",
         "atributo 'q:x' repetido: mesmo nome que 'p:x'", 1, 36},
        {"a repeat among many attributes", ManyAttributes(20, " a7=''"), "atributo 'a7' repetido",
         1, 158},
        {"a namespace repeat among many attributes", ManyAttributes(20, " p:x='' q:x=''"),
         "atributo 'q:x' repetido: mesmo nome que 'p:x'", 1, 165},
        {"malformed attribute name", "<a b:='1'/>", "nome de atributo malformado: 'b:'", 1, 4},
        // Namespaces
        {"undeclared element prefix", "<nfe:NFe><nfe:det/></nfe:NFe>",
         "prefixo 'nfe' não declarado", 1, 1},
        {"undeclared attribute prefix", "<a p:b='1'/>", "prefixo 'p' não declarado", 1, 4},
        {"a declaration ends with its empty element", "<a><b xmlns:p='u'/><p:c/></a>",
         "prefixo 'p' não declarado", 1, 20},
        {"a declaration ends with its end tag", "<a><b xmlns:p='u'></b><p:c/></a>",
         "prefixo 'p' não declarado", 1, 23},
        {"an element named with the xmlns prefix", "<xmlns:a/>",
         "o prefixo 'xmlns' não pode nomear uma tag", 1, 1},
        {"xmlns declared as a prefix", "<a xmlns:xmlns='u'/>",
         "o prefixo 'xmlns' não pode ser declarado", 1, 4},
        {"xml bound elsewhere", "<a xmlns:xml='u'/>", "o prefixo 'xml' não pode ser ligado a u", 1,
         4},
        {"the xml namespace under another prefix",
         "<a xmlns:x='http://www.w3.org/XML/1998/namespace'/>",
         "o prefixo 'x' não pode ser ligado a http://www.w3.org/XML/1998/namespace", 1, 4},
        {"the xml namespace as the default", "<a xmlns='http://www.w3.org/XML/1998/namespace'/>",
         "o espaço de nomes http://www.w3.org/XML/1998/namespace não pode ser o padrão", 1, 4},
        {"a prefix undeclared by an empty name", "<a xmlns:p=''/>",
         "prefixo 'p' declarado sem nome", 1, 4},
        // Other markup
        {"DOCTYPE", "<?xml version=\"1.0\"?>\n<!DOCTYPE NFe>\n<NFe/>",
         "DOCTYPE não é permitido num arquivo NF-e", 2, 1},
        {"DOCTYPE inside an element", "<NFe><!DOCTYPE x></NFe>",
         "DOCTYPE não é permitido num arquivo NF-e", 1, 6},
        {"other '<!' markup", "<a><!ELEMENT a></a>",
         "'<!' que não inicia um comentário nem uma seção CDATA", 1, 4},
        {"CDATA holding a tag", "<xProd><![CDATA[<b>ARROZ</b>]]></xProd>",
         "seção CDATA com '<': o leitor a leria como tags", 1, 8},
        {"CDATA never closed", "<a><![CDATA[x</a>", "seção CDATA sem ']]>'", 1, 4},
        {"CDATA outside any element", "<a/><![CDATA[x]]>", "seção CDATA fora de um elemento", 1, 5},
        {"']]>' in text", "<a>x]]>y</a>", "']]>' fora de uma seção CDATA", 1, 5},
        {"'--' inside a comment", "<a><!-- a -- b --></a>", "'--' dentro de um comentário", 1, 11},
        {"comment ending in '--->'", "<a><!-- a ---></a>", "'--' dentro de um comentário", 1, 11},
        {"comment never closed", "<a><!-- x</a>", "comentário sem '-->'", 1, 4},
        {"declaration inside an element", "<a><?xml version=\"1.0\"?></a>",
         "declaração XML fora do início de um documento", 1, 4},
        {"declaration after a comment", "<!-- c --><?xml version=\"1.0\"?><a/>",
         "declaração XML fora do início de um documento", 1, 11},
        {"declaration with no document after it", "<NFe/>\n<?xml version='1.0'?>\n",
         "declaração XML sem documento depois dela", 2, 1},
        {"two declarations for one document", "<?xml version='1.0'?>\n<?xml version='1.0'?><a/>",
         "declaração XML fora do início de um documento", 2, 1},
        {"the reserved name in capitals", "<?XML version=\"1.0\"?><a/>",
         "instrução de processamento com o nome reservado 'XML'", 1, 1},
        {"declaration without version", "<?xml encoding=\"UTF-8\"?><a/>",
         "declaração XML malformada", 1, 1},
        {"declaration fields out of order",
         "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>",
         "declaração XML malformada", 1, 1},
        {"declaration with another field", "<?xml version=\"1.0\" lang=\"pt\"?><a/>",
         "declaração XML malformada", 1, 1},
        {"declaration of version 2", "<?xml version=\"2.0\"?><a/>", "declaração XML malformada", 1,
         1},
        {"instruction never closed", "<a><?pi x</a>", "instrução de processamento sem '?>'", 1, 4},
        {"instruction without a name", "<a><? x?></a>", "instrução de processamento sem nome", 1,
         4},
        {"instruction name with a colon", "<a><?p:i x?></a>",
         "nome de instrução de processamento com ':': 'p:i'", 1, 4},
        // Characters
        {"control character in text", "<a>x\x01y</a>"s,
         "caractere de controle 0x01 que o XML não permite", 1, 5},
        {"NUL in text", "<a>\0</a>"s, "caractere de controle 0x00 que o XML não permite", 1, 4},
        {"vertical tab", "<a>\x0B</a>", "caractere de controle 0x0B que o XML não permite", 1, 4},
        {"form feed in a value", "<a b='\x0C'/>",
         "caractere de controle 0x0C que o XML não permite, no valor do atributo 'b'", 1, 7},
        {"control character in a comment", "<a><!-- \x1F --></a>",
         "caractere de controle 0x1F que o XML não permite, num comentário", 1, 9},
        {"control character in CDATA", "<a><![CDATA[\x02]]></a>",
         "caractere de controle 0x02 que o XML não permite, numa seção CDATA", 1, 13},
        // Character references
        {"NUL", "<a>&#0;</a>", "referência &#0; a um caractere que o XML não permite", 1, 4},
        {"control character, hexadecimal", "<a>&#x1;</a>",
         "referência &#x1; a um caractere que o XML não permite", 1, 4},
        {"surrogate, hexadecimal", "<a>&#xD800;</a>",
         "referência &#xD800; a um caractere que o XML não permite", 1, 4},
        {"surrogate, decimal", "<a>&#55296;</a>",
         "referência &#55296; a um caractere que o XML não permite", 1, 4},
        {"past the last code point", "<a>&#x110000;</a>",
         "referência &#x110000; a um caractere que o XML não permite", 1, 4},
        {"FFFE", "<a>&#xFFFE;</a>", "referência &#xFFFE; a um caractere que o XML não permite", 1,
         4},
        {"digits that would wrap round to 'A'", "<a>&#4294967361;</a>",
         "referência &#4294967361; a um caractere que o XML não permite", 1, 4},
        {"not hexadecimal digits", "<a>&#xZZ;</a>", "referência de caractere malformada: &#xZZ;", 1,
         4},
        {"no digits", "<a>&#;</a>", "referência de caractere malformada: &#;", 1, 4},
        {"no hexadecimal digits", "<a>&#x;</a>", "referência de caractere malformada: &#x;", 1, 4},
        {"no ';'", "<a>&#65 </a>", "referência de caractere malformada: &#65", 1, 4},
        {"capital X", "<a>&#X41;</a>", "referência de caractere malformada: &#X41;", 1, 4},
        {"reference cut by the end of the text", "<a>&#6",
         "referência de caractere malformada: &#6", 1, 4},
        {"in an attribute value", "<a b='x&#0;'/>",
         "referência &#0; a um caractere que o XML não permite", 1, 8},
        {"malformed in an attribute value", "<a b='&#xG;'/>",
         "referência de caractere malformada: &#xG;", 1, 7},
        // Before the first element
        {"a fault before the first element counts once one comes", "junk </x>\n<NFe/>",
         "tag </x> sem tag de abertura", 1, 6},
        {"the first of several faults before it", "<< <!-- -- --> <NFe/>",
         "'<' que não inicia uma tag", 1, 1},
        {"instructions left open before it", "<?a x <?b y <NFe/>",
         "instrução de processamento sem '?>'", 1, 1},
        {"a bad start tag is itself the element", "text <NFe", "a tag <NFe não termina com '>'", 1,
         6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Every row must fault, so ASSERT_TRUE stops the test rather than read an empty optional.
        const auto fault = FindXmlFault(row.text);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(U8(fault->reason), row.reason);
        EXPECT_EQ(fault->line, row.line);
        EXPECT_EQ(fault->column, row.column);
    }
}

TEST(XmlWellFormed, FaultOffsetIsTheByteOfItsLineAndColumn) {
    const std::string text = "<NFe>\r\n  <det>\r\n    <prod a='1' a='2'/>\r\n";
    const auto fault = FindXmlFault(text);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(text.substr(fault->offset, 7), "a='2'/>");
    EXPECT_EQ(fault->line, 3u);
    EXPECT_EQ(fault->column, 17u);
}

// Only references starting with "&#" are checked, so bare ampersands and unknown named entities
// pass as text. Stray text, 0x1A and NUL bytes between or after documents are allowed, and so are
// high bytes in names and values. A text with no element passes whatever markup it holds.
TEST(XmlWellFormed, AcceptsWhatNFeFilesCarry) {
    struct Row {
        const char* why;
        std::string text;
    } rows[] = {
        // "&" that does not start "&#" is text.
        {"named references", "<xProd>ARROZ &amp; FEIJ&Atilde;O &lt;1KG&gt;</xProd>"},
        {"&nbsp; and unknown names", "<a>&nbsp;&eacute;&foo;</a>"},
        {"bare ampersand", "<xNome>M&M LTDA & CIA</xNome>"},
        {"ampersands in a value", "<a b='M&M &amp; &nbsp;'/>"},
        {"'&' at the very end of content", "<a>x&</a>"},
        {"allowed character references",
         "<a "
         "b='&#10;&#x9;'>&#65;&#x42;&#xd;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#0065;</a>"},
        // Documents one after another
        {"several documents with declarations",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe/>\n<?xml version=\"1.0\" "
         "encoding=\"UTF-8\"?>\r\n<NFe></NFe>\n"},
        {"blanks and text between and around documents",
         "lixo\n<NFe/>\n---- nota 2 ----\n<NFe/>\x1A\0\0"s},
        {"the next document's declaration after trailing comments",
         "<NFe/><!-- fim --><?pi x?>\n<?xml version='1.0'?><!-- início --><NFe/>"},
        {"declaration after text before the first document", "\n\n<?xml version='1.0'?><a/>"},
        {"batch envelope with several NFe",
         "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
         "<NFe><infNFe Id=\"NFe1\"/></NFe><NFe><infNFe Id=\"NFe2\"/></NFe></enviNFe>"},
        // Namespaces
        {"default namespace", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><det/></NFe>"},
        {"default namespace undeclared below", "<a xmlns='u'><b xmlns=''/></a>"},
        {"prefixed tags with their declaration",
         "<nfe:NFe xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"><nfe:det "
         "nfe:nItem=\"1\"/></nfe:NFe>"},
        {"declaration in force down the tree", "<a xmlns:p='u'><b><p:c p:d='1'/></b></a>"},
        {"a prefix bound again below", "<a xmlns:p='u'><b xmlns:p='v' p:x='1'/><p:c/></a>"},
        {"the xml prefix needs no declaration", "<a xml:lang='pt' xml:space='preserve'/>"},
        {"the xml prefix bound to its own namespace",
         "<a xmlns:xml='http://www.w3.org/XML/1998/namespace'/>"},
        {"same local name in two namespaces", "<a xmlns:p='u' xmlns:q='v' p:x='1' q:x='2' x='3'/>"},
        {"many distinct attributes", ManyAttributes(20, " p:x=''")},
        // Other markup
        {"declaration fields", "<?xml version='1.0' encoding='ISO-8859-1' standalone='no' ?><a/>"},
        {"declaration with blanks around '='", "<?xml version = \"1.0\"\tencoding= 'UTF-8'?><a/>"},
        {"comments and instructions",
         "<!-- c --><?xml-stylesheet href='a'?><a><!----><!-- - --><?pi?><?pi a?b?></a>"},
        {"CDATA without '<'", "<a><![CDATA[ x > y & z ]] ]]></a>"},
        {"'>' and ']' in text and values", "<a b='>'>x > y ] ]] ]></a>"},
        // Bytes from 0x80 up
        {"Windows-1252 letters in names and text",
         "<Descri\xE7\xE3o a\xA0='\x80'>A\xC7\xDA\xA0"
         "CAR</Descri\xE7\xE3o>"},
        {"UTF-8 bytes left as they are", "<a>\xC3\xA7\xE2\x82\xAC</a>"},
        {"blanks inside tags", "<a \t\r\nb = '1'\n></a\r\n>"},
        // Indented documents
        {"blanks before the '>' of end tags", "<NFe>\n  <det>\n  </det >\n</NFe>\n"},
        {"tabs and CRLF", "<NFe>\r\n\t<det>\r\n\t\t<prod>1</prod>\r\n\t</det \r\n>\r\n</NFe>\r\n"},
        {"a long indentation before text",
         "<NFe>\n                    text &amp; more ]] >\n  <a/>\n  <b />\n</NFe>\n"},
        // Texts with no element
        {"empty text", ""},
        {"text without markup", "Relatório de vendas"},
        {"faulty markup and no element", "%PDF-1.4 << /Type /Catalog >> </x> <![CDATA[ ]]>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto fault = FindXmlFault(row.text);
        // The streamed message reads the fault only when the expectation fails, which is exactly
        // when it holds a value.
        EXPECT_FALSE(fault.has_value())
            << U8(fault->reason) << " at " << fault->line << ':' << fault->column;
    }
}

// A file as the loader checks it: decoded when UTF-8, its first declaration
// removed then.
std::string LoaderText(const std::filesystem::path& path) {
    // The file is read in binary mode so CR LF and high bytes reach the check as stored. UTF-8
    // files go through DecodeUtf8File, and other files are checked as raw bytes.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return IsUtf8File(bytes) ? DecodeUtf8File(std::move(bytes)) : bytes;
}

// Each regular file under the data root is checked. A file listed in `broken` must give its reason
// and line, and every other file must give no fault. The count must exceed 40, so a wrong or empty
// root fails instead of passing silently.
TEST(XmlWellFormed, FixtureFilesAreWellFormedBarTheBrokenOnes) {
    struct Broken {
        const char* file;
        const char* reason;
        std::size_t line;
    } broken[] = {
        {"loading/cut_second_document.xml", "tag <cEAN> não fechada até o fim do arquivo", 14},
        {"loading/first_without_closing.xml", "tag <NFe> não fechada até o fim do arquivo", 2},
        {"loading/wrong_case_closing.xml", "tag <NFe> fechada por </nfe>", 9},
    };
    // UTF-16 files are refused by the loader before any check.
    const std::set<std::string> utf16 = {"app/utf16-nfe.xml", "loading/utf16.xml"};
    const std::filesystem::path root = test::DataPath("");
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // The relative path with forward slashes matches the table's names on any platform.
        const std::string name = entry.path().lexically_relative(root).generic_string();
        if (utf16.count(name)) continue;
        SCOPED_TRACE(name);
        ++checked;
        const auto fault = FindXmlFault(LoaderText(entry.path()));
        const auto expected = std::find_if(std::begin(broken), std::end(broken),
                                           [&](const Broken& b) { return name == b.file; });
        if (expected == std::end(broken)) {
            EXPECT_FALSE(fault.has_value()) << U8(fault->reason) << " at " << fault->line;
            continue;
        }
        // A listed file that does not fault ends the test here, since the reason and line below
        // would read an empty optional.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(U8(fault->reason), expected->reason);
        EXPECT_EQ(fault->line, expected->line);
    }
    EXPECT_GT(checked, 40);
}

// The landmarks of a text as plain searches of its bytes find them.
XmlLandmarks SearchedLandmarks(std::string_view text) {
    // This is the reference the scan's landmarks must match: each tag is searched for from every
    // byte (p + 1, so overlaps are found), with no regard for comments, instructions or CDATA. The
    // keep callback receives the index just past the match and decides whether it counts.
    XmlLandmarks searched;
    const auto every = [&](Landmark kind, std::string_view tag, auto keep) {
        for (std::size_t p = text.find(tag); p != std::string_view::npos; p = text.find(tag, p + 1))
            if (keep(p + tag.size())) searched.at[static_cast<std::size_t>(kind)].push_back(p);
    };
    const auto any = [](std::size_t) { return true; };
    // End tags must match exactly. Start landmarks match as prefixes, so "<NFeX" counts as an NFe
    // start.
    every(Landmark::NFeEnd, "</NFe>", any);
    every(Landmark::NfeProcEnd, "</nfeProc>", any);
    every(Landmark::ProcNFeEnd, "</procNFe>", any);
    every(Landmark::NFeStart, "<NFe", any);
    every(Landmark::NfeProcStart, "<nfeProc", any);
    every(Landmark::ProcNFeStart, "<procNFe", any);
    // Only "<infNFe" needs a delimiter after it: the text's end, a byte up to space, '>' or '/'.
    // This excludes "<infNFeSupl" and "<infNFe-a".
    every(Landmark::DocumentStart, "<infNFe", [&](std::size_t after) {
        if (after == text.size()) return true;
        const auto c = static_cast<unsigned char>(text[after]);
        return c <= ' ' || c == '>' || c == '/';
    });
    // Every '<' is tried. The ten-byte slice starting at the '<' must equal "<signature" ignoring
    // ASCII case, and near the end substr returns fewer bytes, so the comparison fails.
    every(Landmark::Signature, "<", [&](std::size_t after) {
        return EqualsIgnoringAsciiCase(text.substr(after - 1, 10), "<signature");
    });
    return searched;
}

// The landmarks, and the tag starts the tag index would otherwise find by
// searching the widened text for "<".
void ExpectLandmarksOfASearch(std::string_view text) {
    // Only fault-free texts are compared. Besides each landmark list, tagStarts must equal the '<'
    // positions AppendPositions finds in the widened text, and tagStartsKept must be set.
    XmlLandmarks landmarks;
    const auto fault = FindXmlFault(text, landmarks);
    ASSERT_FALSE(fault.has_value()) << U8(fault->reason);
    const XmlLandmarks searched = SearchedLandmarks(text);
    for (std::size_t kind = 0; kind < searched.at.size(); ++kind)
        EXPECT_EQ(landmarks.at[kind], searched.at[kind]) << "landmark " << kind;
    std::vector<std::uint32_t> tagStarts;
    AppendPositions(Widen(text), u'<', tagStarts);
    EXPECT_TRUE(landmarks.tagStartsKept);
    EXPECT_EQ(landmarks.tagStarts, tagStarts);
}

// The rows place look-alike names, comments, instructions, CDATA, a DOCTYPE and faulty markup
// around the tags. Because the reference search ignores markup, the scan must record landmarks and
// '<' positions inside those too, while escaped "&lt;NFe&gt;" contains none.
TEST(XmlWellFormed, LandmarksAreWhereASearchOfTheBytesFindsThem) {
    struct Row {
        const char* why;
        std::string text;
    } rows[] = {
        {"documents in their envelopes",
         "<?xml version='1.0'?><nfeProc><NFe><infNFe Id='1'><Signature/></infNFe></NFe>"
         "<protNFe/></nfeProc>\n<procNFe><NFe xmlns='u'><infNFe>\n</infNFe></NFe></procNFe>"},
        {"look-alike names",
         "<NFeX><nfeProcX><procNFeX><infNFeSupl/><infNFe-a/><infNFe\t/><infNFe/><signatures/>"
         "<SIGNATUREx/><signatur/></procNFeX></nfeProcX></NFeX>"},
        {"end tags and tags that begin as landmarks do",
         "<NFe>\n  <NFeX></NFeX>\n  <nfeProcX></nfeProcX>\n  <procNFeX></procNFeX>\n"
         "  <nfe></nfe><pr></pr><in/><Sinal/><sIGNATURE/>\n</NFe>\n"},
        {"prefixed tags", "<n:NFe xmlns:n='u'><n:infNFe/><ds:Signature xmlns:ds='d'/></n:NFe>"},
        {"tags inside comments",
         "<!-- <NFe></NFe> --><a><!--</NFe><infNFe><signature<nfeProc</procNFe>--></a>"
         "<!--<infNFe--><!--<SIGNATURE--><!--<-->"},
        {"tags inside instructions",
         "<?pi <NFe></NFe><infNFe>?><a><?pi </nfeProc><Signature?></a>"},
        {"tags inside comments between documents", "<a/><!--<infNFe x--><!-- </NFe> --><b/>"},
        {"tags in faulty markup and no element",
         "<!- x </procNFe> <?x <infNFe> ?> </NFe> <!-- -- <--"},
        {"a DOCTYPE and a CDATA section holding '<', and no element",
         "<!DOCTYPE NFe [<!ELEMENT NFe ANY>]><![CDATA[ < ]]><<</"},
        {"escaped tags are no tags", "<a b='&lt;NFe&gt;'>&lt;/NFe&gt;&lt;infNFe&gt;</a>"},
        {"'<' in comments and instructions inside and between documents, and after the last",
         "<?xml version='1.0'?><!--<<a>--><NFe><?pi a<b?><x>1<!-- < --></x><!---->"
         "<y/></NFe>\n<!-- </NFe < --><?pi <?>\n<NFe><![CDATA[a>b]]></NFe><!--<--><?x <y>?>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        ExpectLandmarksOfASearch(row.text);
    }
    // Every fixture file that passes the check is also compared with the search.
    const std::filesystem::path root = test::DataPath("");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        const std::string text = LoaderText(entry.path());
        if (FindXmlFault(text)) continue;
        ExpectLandmarksOfASearch(text);
    }
}

// The run of content ends at the same byte whether the scan reads it a block
// at a time or a byte at a time: the byte that ends it stands at every place
// of two blocks and their edges, after blanks, line breaks and high bytes
// that do not end it.
TEST(XmlWellFormed, ContentRunsEndAtTheSameByteReadInBlocksOrBytes) {
    using xml_wellformed_detail::ContentRunEnd;
    // A run starting at any byte from 0 to `before` must end at `before`. The rows show that '<',
    // '&', ']' and control bytes other than tab, CR and LF end a run. Blanks, line breaks, 0x7F
    // and bytes from 0x80 do not.
    struct Row {
        const char* why;
        std::string filler;  // repeated before the byte that ends the run
        std::string stop;    // the byte that ends it, empty where the text ends
    } rows[] = {
        {"tag after text", "a", "<"},
        {"reference after high bytes", "\x80\xFF\x9F", "&"},
        {"bracket after an indentation", "\n  ", "]"},
        {"control character after tabs and CRLF", "\r\n\t", "\x01"},
        {"last control character after blanks", " \t", "\x1F"},
        {"form feed after text", "x ", "\x0C"},
        {"delete and high bytes up to the text's end", "\x7F\xE9 ", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Lengths 0 to 40 move the stopping byte through every position of the two blocks and
        // their edges.
        for (std::size_t before = 0; before <= 40; ++before) {
            std::string text;
            while (text.size() < before) text += row.filler;
            // Filler is appended whole and then cut, so every length occurs even with multi-byte
            // fillers.
            text.resize(before);
            // With no stop byte the text ends at `before`, so the run must end there. The "b<c>"
            // after a stop byte must never be reached.
            if (!row.stop.empty()) text += row.stop + "b<c>";
            for (std::size_t from = 0; from <= before; ++from) {
                SCOPED_TRACE(testing::Message() << before << " bytes before, from " << from);
                // Both values of the third argument, the two ways of reading, must give the same
                // end.
                EXPECT_EQ(ContentRunEnd(text, from, true), before);
                EXPECT_EQ(ContentRunEnd(text, from, false), before);
            }
        }
    }
}

}  // namespace
}  // namespace quorbel
