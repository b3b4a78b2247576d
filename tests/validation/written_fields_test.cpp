/*
 * Checks that a read invoice keeps, beside its model, each item's nItem, cEAN and cEANTrib and the
 * ide group's issue date just as the XML text writes them, with character and entity references
 * decoded once. Documents are built as text with Document and Item and read through
 * NotaFiscal::LerXML or NotasFiscais().LoadFromString. Fields are then taken from nota.Written()
 * with WrittenItemAt and WrittenIssueDate. CheckWrittenItems ties that record to the model and
 * throws an ENFeException when the written item count differs from the model's Det count.
 */
#include "validation/written_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"
#include "loading/componente_nfe.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;

// A document around the given items, each "<det nItem=...>" written whole.
std::string Document(const std::string& items, const std::string& versao = "4.00",
                     const std::string& ide = "") {
    // ide goes after infNFe's opening tag and before the items, so a test can put an ide group, or
    // text in its place, ahead of the first det.
    return "<NFe><infNFe Id=\"NFe35240712345678000195550010000000011000000010\" versao=\"" +
           versao + "\">\n" + ide + items + "<total><vNF>0.00</vNF></total></infNFe></NFe>\n";
}

// Ends with a line break so each det sits on its own line; Item(2, "<cEAN>2</cEAN>") gives <det
// nItem="2"><prod><cEAN>2</cEAN></prod></det> and a newline.
std::string Item(int n, const std::string& prod) {
    return "<det nItem=\"" + std::to_string(n) + "\"><prod>" + prod + "</prod></det>\n";
}

// The written fields of every item of a document given as its text (as
// NotaFiscal::LerXML reads it, without the load's well-formedness check).
std::vector<WrittenItem> ReadItems(const std::string& text) {
    TComponenteNFe component;
    NotaFiscal& nota = component.NotasFiscais().Add();
    nota.LerXML(Widen(text));
    std::vector<WrittenItem> items;
    // Runs before any item is taken and throws when the written and modelled item counts differ,
    // so such a document fails here instead of giving fields of mismatched items.
    CheckWrittenItems(nota.Written(), static_cast<std::size_t>(nota.NFe().Det.Count()));
    // Walks the written record, not the model's Det list; after the check, both hold the same
    // count.
    for (std::size_t i = 0; i < nota.Written().items.size(); ++i)
        items.push_back(WrittenItemAt(nota.Written(), i));
    return items;
}

TEST(WrittenItems, EachFieldIsTakenAsWrittenWithItsReferencesDecoded) {
    struct Row {
        const char* why;
        std::string prod;
        // Expected values as UTF-8, compared through U8, with an empty string for a field that is
        // absent, unclosed or empty.
        const char* cEAN;
        const char* cEANTrib;
    } rows[] = {
        {"blanks and line breaks kept", "<cEAN> 7891000100103\r\n</cEAN><cEANTrib>\t1 </cEANTrib>",
         " 7891000100103\r\n", "\t1 "},
        {"CR LF pairs the reader drops are kept", "<cEAN>\r\n78910\r\n00100103\r\n</cEAN>",
         "\r\n78910\r\n00100103\r\n", ""},
        {"nothing but a CR LF pair", "<cEAN>\r\n</cEAN><cEANTrib>1</cEANTrib>", "\r\n", "1"},
        {"the predefined entities", "<cEAN>&lt;&gt;&amp;&quot;&apos;</cEAN>", "<>&\"'", ""},
        {"decimal and hexadecimal references", "<cEAN>&#32;1&#x0A;&#x9;</cEAN>", " 1\n\t", ""},
        {"decoded once: an escaped reference stays a reference", "<cEAN>&amp;#32;</cEAN>", "&#32;",
         ""},
        {"unknown entities and bad references stay", "<cEAN>&eacute;&#0;&#;&#X9;&</cEAN>",
         "&eacute;&#0;&#;&#X9;&", ""},
        {"tags in any letter case", "<CEAN>1</cean><ceantrib>2</CEANTRIB>", "1", "2"},
        {"cEANTrib first is not taken for cEAN", "<cEANTrib>2</cEANTrib><cEAN>1</cEAN>", "1", "2"},
        {"the first field of a name counts", "<cEAN>1</cEAN><cEAN>2</cEAN>", "1", ""},
        {"a field in a group inside prod", "<rastro><cEAN> 3</cEAN></rastro>", " 3", ""},
        {"absent and unclosed fields are empty", "<cEAN>1", "", ""},
        {"an empty element", "<cEAN/><cEANTrib></cEANTrib>", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row is read alone and again followed by a second item, so a field's value must not
        // depend on whether another det comes after its own.
        for (const std::string& text : {Document(Item(1, row.prod)),
                                        Document(Item(1, row.prod) + Item(2, "<cEAN>2</cEAN>"))}) {
            const auto items = ReadItems(text);
            // Stops the row before items[0] is read when the reader found no item.
            ASSERT_FALSE(items.empty());
            EXPECT_EQ(U8(items[0].cEAN), row.cEAN);
            EXPECT_EQ(U8(items[0].cEANTrib), row.cEANTrib);
        }
    }
}

// Five det elements give five items, the one ahead of <NFe> included, since the record follows the
// reader's items. A det without prod, or with a PROD in capitals, keeps its place but has empty
// fields, though field tags such as cEAN match in any case.
TEST(WrittenItems, ItemsAreTheReadersItems) {
    // An item before the document's own is where the item region starts.
    const std::string text =
        "<det nItem=\"0\"><prod><cEAN>before the document</cEAN></prod></det>" +
        Document(Item(1, "<cEAN>1</cEAN>") + "<det nItem=\"2\"><cEAN>no prod</cEAN></det>\n" +
                 "<det nItem=\"3\"><PROD><cEAN>prod in capitals</cEAN></PROD></det>\n" +
                 Item(4, "<cEAN>4</cEAN>"));
    const auto items = ReadItems(text);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(U8(items[0].cEAN), "before the document");
    EXPECT_EQ(U8(items[1].cEAN), "1");
    EXPECT_EQ(U8(items[2].cEAN), "") << "an item without prod has no field";
    EXPECT_EQ(U8(items[3].cEAN), "") << "nor has one whose group the reader does not take as prod";
    EXPECT_EQ(U8(items[4].cEAN), "4");
}

// Tags that XML lets a line break split are read as the reader reads them:
// once it has dropped the CR LF pairs of the item region, an item and its
// prod group are there, and so are their codes.
TEST(WrittenItems, TagsSplitByLineBreaksAreRead) {
    // Item 2 has CR LF inside its det and prod tags, and item 3 inside its closing det tag; with
    // those pairs dropped the tags read as usual, while item 3's cEAN keeps the CR LF inside its
    // text.
    const std::string text =
        Document(Item(1, "<cEAN>1</cEAN>") +
                 "<det\r\n nItem=\"2\"><prod\r\n><cEAN> 2</cEAN></prod\r\n></det>\r\n"
                 "<det nItem=\"3\"><prod><cEAN>3\r\n</cEAN></prod></det\r\n>\r\n" +
                 Item(4, "<cEAN>4</cEAN>"));
    const auto items = ReadItems(text);
    ASSERT_EQ(items.size(), 4u);
    // The items after the split ones keep their own nItem and fields, so the split tags neither
    // merged nor shifted items.
    EXPECT_EQ(U8(items[1].nItem), "2");
    EXPECT_EQ(U8(items[1].cEAN), " 2");
    EXPECT_EQ(U8(items[2].cEAN), "3\r\n");
    EXPECT_EQ(U8(items[3].nItem), "4");
    EXPECT_EQ(U8(items[3].cEAN), "4");
}

// The model numbers items by place; a person looks an item up by the nItem
// its invoice writes, which need not be the same.
TEST(WrittenItems, TheItemNumberIsTakenAsWritten) {
    struct Row {
        const char* why;
        std::string det;
        const char* nItem;
    } rows[] = {
        {"a number", "<det nItem=\"10\">", "10"},
        {"a zero kept", "<det nItem=\"01\">", "01"},
        {"a sign kept", "<det nItem=\"+1\">", "+1"},
        {"single quotes, as the document quotes its versao", "<det nItem='7'>", "7"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::string text = Document(row.det + "<prod><cEAN>1</cEAN></prod></det>\n");
        // Only for the single-quoted row: versao="4.00", 13 characters, becomes versao='4.00', so
        // the document quotes its attributes alike.
        if (row.det.find('\'') != std::string::npos)
            text.replace(text.find("versao=\"4.00\""), 13, "versao='4.00'");
        const auto items = ReadItems(text);
        ASSERT_EQ(items.size(), 1u);
        // 01 and +1 come back unchanged, so nItem is kept as text and not normalised as a number.
        EXPECT_EQ(U8(items[0].nItem), row.nItem);
        EXPECT_EQ(U8(items[0].cEAN), "1");
    }
}

TEST(WrittenItems, IssueDateIsTheIdeGroupsAsWritten) {
    struct Row {
        const char* why;
        const char* versao;
        // dhEmi is taken over dEmi whichever comes first and however its tag is cased, yet an IDE
        // group in capitals, or a date outside ide, gives an empty date.
        std::string ide;
        const char* date;
    } rows[] = {
        {"dhEmi with its offset", "4.00", "<ide><dhEmi>2024-07-01T10:00:00-03:00</dhEmi></ide>",
         "2024-07-01T10:00:00-03:00"},
        {"blanks kept", "4.00", "<ide><dhEmi> 2024-07-01T10:00:00-03:00\r\n</dhEmi></ide>",
         " 2024-07-01T10:00:00-03:00\r\n"},
        {"the 2.00 layout's dEmi", "2.00", "<ide><nNF>1</nNF><dEmi>2010-05-04</dEmi></ide>",
         "2010-05-04"},
        {"dhEmi wins over dEmi", "4.00",
         "<ide><dEmi>2010-05-04</dEmi><DHEMI>2024-01-02T03:04:05</dhemi></ide>",
         "2024-01-02T03:04:05"},
        {"an ide with attributes", "4.00", "<ide a=\"1\"><dhEmi>2024-01-02T03:04:05</dhEmi></ide>",
         "2024-01-02T03:04:05"},
        {"a group in capitals is no ide", "4.00", "<IDE><dhEmi>2024-01-02T03:04:05</dhEmi></IDE>",
         ""},
        {"a date outside ide is not the issue date", "4.00",
         "<ide></ide><dhEmi>2024-01-02T03:04:05</dhEmi>", ""},
        {"no ide", "4.00", "<dhEmi>2024-01-02T03:04:05</dhEmi>", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TComponenteNFe component;
        NotaFiscal& nota = component.NotasFiscais().Add();
        nota.LerXML(Widen(Document(Item(1, "<cEAN>1</cEAN>"), row.versao, row.ide)));
        EXPECT_EQ(U8(WrittenIssueDate(nota.Written())), row.date);
    }
}

TEST(WrittenItems, TheDocumentsEncodingIsDecoded) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string cean = "<cEAN>\xC3\x87\xE2\x82\xAC</cEAN>";  // "Ç€" in UTF-8
    TComponenteNFe utf8;
    // With the UTF-8 declaration, the five bytes of cean decode to the two characters Ç and €.
    utf8.NotasFiscais().LoadFromString(Widen(declaration + Document(Item(1, cean))));
    EXPECT_EQ(U8(WrittenItemAt(utf8.NotasFiscais().Items(0).Written(), 0).cEAN), "Ç€");
    TComponenteNFe ansi;
    // Without a declaration, the bytes 0x80 and 0xC7 are read as Windows-1252, giving € and Ç.
    ansi.NotasFiscais().LoadFromString(Widen(Document(Item(1, "<cEAN>\x80\xC7</cEAN>"))));
    EXPECT_EQ(U8(WrittenItemAt(ansi.NotasFiscais().Items(0).Written(), 0).cEAN), "€Ç")
        << "Windows-1252";

    // A document holding characters the 8-bit code page lacks has its items
    // read from an 8-bit copy, where each is "?" (a character beyond the
    // 16-bit range, written as a pair, one "?"); its codes are still as
    // written.
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
    const std::string omega = "\xCE\xA9";          // U+03A9
    TComponenteNFe component;
    NotaFiscal& nota = component.NotasFiscais().Add();
    nota.LerXML(
        Widen(declaration +
              Document(Item(1, "<xProd>" + emoji + emoji + "</xProd><cEAN> " + omega +
                                   "1\r\n</cEAN><cEANTrib>" + emoji + "2</cEANTrib>") +
                           "\r\n" + Item(2, "<cEAN>" + emoji + "3 </cEAN>"),
                       "4.00", "<ide><dhEmi>2024-01-02T03:04:05" + omega + "</dhEmi></ide>")));
    ASSERT_EQ(nota.NFe().Det.Count(), 2);
    // Ω, missing from the 8-bit code page, became ?, and the blank and trailing CR LF are gone;
    // the written cEAN below keeps all of them.
    EXPECT_EQ(U8(nota.NFe().Det.Items(0).Prod.cEAN), "?1") << "the model's 8-bit code";
    const WrittenItem first = WrittenItemAt(nota.Written(), 0);
    EXPECT_EQ(U8(first.cEAN), " " + omega + "1\r\n");
    EXPECT_EQ(U8(first.cEANTrib), emoji + "2");
    EXPECT_EQ(U8(WrittenItemAt(nota.Written(), 1).cEAN), emoji + "3 ");
    // The issue date also comes from the document's own text, keeping the Ω the 8-bit copy lacks.
    EXPECT_EQ(U8(WrittenIssueDate(nota.Written())), "2024-01-02T03:04:05" + omega);
}

TEST(WrittenItems, LoadedAndGivenDocumentsGetTheirCodesAsWritten) {
    const std::string text =
        Document(Item(1, "<cEAN> 7891000100103</cEAN><cEANTrib>SEM GTIN\r\n</cEANTrib>") +
                 Item(2, "<cEAN>78910\r\n00100103</cEAN><cEANTrib>&#32;</cEANTrib>"));
    TComponenteNFe loaded;
    loaded.NotasFiscais().LoadFromString(Widen(text));
    TComponenteNFe given;
    given.NotasFiscais().Add().LerXML(Widen(text));
    // Both ways of reading must give the same record: blanks, the CR LF splitting item 2's cEAN
    // and the decoded &#32; in its cEANTrib all stay.
    for (const NotaFiscal* nota :
         {&loaded.NotasFiscais().Items(0), &given.NotasFiscais().Items(0)}) {
        ASSERT_EQ(nota->Written().items.size(), 2u);
        const WrittenItem first = WrittenItemAt(nota->Written(), 0);
        const WrittenItem second = WrittenItemAt(nota->Written(), 1);
        EXPECT_EQ(U8(first.cEAN), " 7891000100103");
        EXPECT_EQ(U8(first.cEANTrib), "SEM GTIN\r\n");
        EXPECT_EQ(U8(second.cEAN), "78910\r\n00100103") << "the reader drops CR LF pairs";
        EXPECT_EQ(U8(second.cEANTrib), " ");
    }
}

TEST(WrittenItems, TheWrittenCodeStandsWhateverTheModelHolds) {
    const std::string text = Document(Item(1, "<cEAN> 1</cEAN><cEANTrib> 2</cEANTrib>"));
    TComponenteNFe component;
    component.NotasFiscais().LoadFromString(Widen(text));
    const NotaFiscal& nota = component.NotasFiscais().Items(0);
    TNFe& nfe = component.NotasFiscais().Items(0).NFe();
    // Changing the model after the load leaves the written record alone, so WrittenItemAt does not
    // read Prod.
    nfe.Det.Items(0).Prod.cEANTrib = u"3";
    const WrittenItem item = WrittenItemAt(nota.Written(), 0);
    EXPECT_EQ(U8(item.cEAN), " 1");
    EXPECT_EQ(U8(item.cEANTrib), " 2");

    // A model item with no written one makes the counts 1 written and 2 read, which
    // CheckWrittenItems must refuse.
    nfe.Det.Add().Prod.cEAN = u"4";
    try {
        CheckWrittenItems(nota.Written(), static_cast<std::size_t>(nfe.Det.Count()));
        ADD_FAILURE() << "items counted otherwise must fail the document";
    } catch (const ENFeException& error) {
        // The message gives the written count first and the read count second.
        EXPECT_EQ(U8(error.Message()),
                  "o documento tem 1 itens escritos e 2 lidos: os códigos de barras não podem "
                  "ser julgados como escritos");
    }
}

// The second LerXML replaces items and issue date alike: its document has one item, nItem 5, and
// no ide, so the date is empty.
TEST(WrittenItems, ReadingAgainForgetsTheFirstDocument) {
    TComponenteNFe component;
    NotaFiscal& nota = component.NotasFiscais().Add();
    nota.LerXML(Widen(Document(Item(1, "<cEAN>1</cEAN>") + Item(2, "<cEAN>2</cEAN>"), "4.00",
                               "<ide><dhEmi>2024-01-02T03:04:05</dhEmi></ide>")));
    nota.LerXML(Widen(Document(Item(5, "<cEAN>5</cEAN>"))));
    ASSERT_EQ(nota.Written().items.size(), 1u);
    EXPECT_EQ(U8(WrittenItemAt(nota.Written(), 0).nItem), "5");
    EXPECT_EQ(U8(WrittenIssueDate(nota.Written())), "");
}

}  // namespace
}  // namespace quorbel
