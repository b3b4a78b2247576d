#include "validation/written_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "loading/componente_nfe.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;

// A document around the given items, each "<det nItem=...>" written whole.
std::string Document(const std::string& items, const std::string& versao = "4.00") {
    return "<NFe><infNFe Id=\"NFe35240712345678000195550010000000011000000010\" versao=\"" + versao +
           "\">\n" + items + "<total><vNF>0.00</vNF></total></infNFe></NFe>\n";
}

std::string Item(int n, const std::string& prod) {
    return "<det nItem=\"" + std::to_string(n) + "\"><prod>" + prod + "</prod></det>\n";
}

TEST(WrittenItems, ScanTakesEachFieldAsWrittenWithItsReferencesDecoded) {
    struct Row {
        const char* why;
        std::string prod;
        const char* cEAN;
        const char* cEANTrib;
    } rows[] = {
        {"blanks and line breaks kept", "<cEAN> 7891000100103\r\n</cEAN><cEANTrib>\t1 </cEANTrib>",
         " 7891000100103\r\n", "\t1 "},
        {"the predefined entities", "<cEAN>&lt;&gt;&amp;&quot;&apos;</cEAN>", "<>&\"'", ""},
        {"decimal and hexadecimal references", "<cEAN>&#32;1&#x0A;&#x9;</cEAN>", " 1\n\t", ""},
        {"decoded once: an escaped reference stays a reference", "<cEAN>&amp;#32;</cEAN>", "&#32;",
         ""},
        {"unknown entities and bad references stay", "<cEAN>&eacute;&#0;&#xD800;&#;&#X9;&</cEAN>",
         "&eacute;&#0;&#xD800;&#;&#X9;&", ""},
        {"tags in any letter case", "<CEAN>1</cean><ceantrib>2</CEANTRIB>", "1", "2"},
        {"cEANTrib first is not taken for cEAN", "<cEANTrib>2</cEANTrib><cEAN>1</cEAN>", "1", "2"},
        {"the first field of a name counts", "<cEAN>1</cEAN><cEAN>2</cEAN>", "1", ""},
        {"absent and unclosed fields are empty", "<cEAN>1", "", ""},
        {"an empty element", "<cEAN/><cEANTrib></cEANTrib>", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto items = ScanWrittenItems(Document(Item(1, row.prod)), true);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(U8(items[0].cEAN), row.cEAN);
        EXPECT_EQ(U8(items[0].cEANTrib), row.cEANTrib);
    }
}

TEST(WrittenItems, ScanFindsTheItemsWhereTheReaderDoes) {
    const std::string text =
        "<det nItem=\"0\"><prod><cEAN>before the items</cEAN></prod></det>"  // before no item: taken
        + Document(Item(1, "<cEAN>1</cEAN>") + "<det nItem=\"2\"><cEAN>no prod</cEAN></det>\n" +
                   Item(3, "<cEAN>3</cEAN>")) +
        Item(4, "<cEAN>after total</cEAN>");
    const auto items = ScanWrittenItems(text, true);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(U8(items[0].cEAN), "before the items");
    EXPECT_EQ(U8(items[1].cEAN), "1");
    EXPECT_EQ(U8(items[2].cEAN), "") << "an item without prod has no field";
    EXPECT_EQ(U8(items[3].cEAN), "3");

    EXPECT_TRUE(ScanWrittenItems(Item(1, "<cEAN>1</cEAN>"), true).empty()) << "no <total>";
}

// The model numbers items by place; a person looks an item up by the nItem
// its invoice writes, which need not be the same.
TEST(WrittenItems, ScanTakesTheItemNumberAsWritten) {
    const std::string text = Document("<det nItem=\"10\"><prod/></det>\n<det nItem='0&#55;'><prod/></det>\n"
                                      "<det nItem=\"3\n</det>\n");
    const auto items = ScanWrittenItems(text, true);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(U8(items[0].nItem), "10");
    EXPECT_EQ(U8(items[1].nItem), "07") << "single quotes, a reference decoded, a zero kept";
    EXPECT_EQ(U8(items[2].nItem), "") << "an unclosed value";
}

TEST(WrittenItems, IssueDateIsTheIdeGroupsAsWritten) {
    struct Row {
        const char* why;
        std::string text;
        const char* date;
    } rows[] = {
        {"dhEmi with its offset", "<ide><dhEmi>2024-07-01T10:00:00-03:00</dhEmi></ide>",
         "2024-07-01T10:00:00-03:00"},
        {"the 2.00 layout's dEmi", "<ide><nNF>1</nNF><dEmi>2010-05-04</dEmi></ide>", "2010-05-04"},
        {"dhEmi wins over dEmi", "<IDE><dEmi>2010-05-04</dEmi><dhEmi>2024-01-02</dhEmi></IDE>",
         "2024-01-02"},
        {"a date outside ide is not the issue date",
         "<ide></ide><dhEmi>2024-01-02</dhEmi>", ""},
        {"no ide", "<dhEmi>2024-01-02</dhEmi>", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(U8(ScanWrittenIssueDate("<infNFe>" + row.text + "</infNFe>", true)), row.date);
    }
}

TEST(WrittenItems, ScanDecodesTheDocumentsEncoding) {
    const std::string prod = "<cEAN>\xC3\x87\xE2\x82\xAC</cEAN>";  // "Ç€" in UTF-8
    EXPECT_EQ(U8(ScanWrittenItems(Document(Item(1, prod)), true)[0].cEAN), "Ç€");
    EXPECT_EQ(U8(ScanWrittenItems(Document(Item(1, "<cEAN>\xC7\x80</cEAN>")), false)[0].cEAN), "Ç€")
        << "Windows-1252";
}

TEST(WrittenItems, ModelItemsGetTheirCodesAsWritten) {
    const std::string text =
        Document(Item(1, "<cEAN> 7891000100103</cEAN><cEANTrib>SEM GTIN\r\n</cEANTrib>") +
                 Item(2, "<cEAN>78910\r\n00100103</cEAN><cEANTrib>&#32;</cEANTrib>"));
    // Loaded from bytes, the document is scanned in place; given as text, in
    // its UTF-8 copy.
    TComponenteNFe loaded;
    loaded.NotasFiscais().LoadFromString(Widen(text));
    TComponenteNFe given;
    given.NotasFiscais().Add().LerXML(Widen(text));
    for (const NotaFiscal* nota : {&loaded.NotasFiscais().Items(0), &given.NotasFiscais().Items(0)}) {
        const auto items = WrittenItems(*nota);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(U8(items[0].cEAN), " 7891000100103");
        EXPECT_EQ(U8(items[0].cEANTrib), "SEM GTIN\r\n");
        EXPECT_EQ(U8(items[1].cEAN), "78910\r\n00100103") << "the reader drops CR LF pairs";
        EXPECT_EQ(U8(items[1].cEANTrib), " ");
    }
}

TEST(WrittenItems, TheWrittenCodeStandsWhateverTheModelHolds) {
    const std::string text = Document(Item(1, "<cEAN> 1</cEAN><cEANTrib> 2</cEANTrib>"));
    TComponenteNFe component;
    component.NotasFiscais().LoadFromString(Widen(text));
    TNFe& nfe = component.NotasFiscais().Items(0).NFe();
    nfe.Det.Items(0).Prod.cEANTrib = u"3";
    const auto items = WrittenItems(component.NotasFiscais().Items(0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(U8(items[0].cEAN), " 1");
    EXPECT_EQ(U8(items[0].cEANTrib), " 2");

    nfe.Det.Add().Prod.cEAN = u"4";
    try {
        WrittenItems(component.NotasFiscais().Items(0));
        ADD_FAILURE() << "items counted otherwise must fail the document";
    } catch (const ENFeException& error) {
        EXPECT_EQ(U8(error.Message()),
                  "o documento tem 1 itens escritos e 2 lidos: os códigos de barras não podem "
                  "ser julgados como escritos");
    }
}

}  // namespace
}  // namespace quorbel
