/*
 * Tests how TNFeR reads the infNFe identity and version, finds items by exact det start tags up to
 * the total group, fills product fields, and handles malformed content. Doc, Item, Prod and kTotal
 * build documents as UTF-8 strings. Read hands one to a fresh reader through test::W and returns
 * LerXml's result, and CProds lists the item codes in Det order. The last tests check that after
 * LerXml the reader's text is the whole input passed through Windows-1252, and that SetXMLString
 * reads 8-bit text directly.
 */
#include "nfe/nfe_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/errors.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::U8;
using test::W;

// Contains digits, which is what the identity check asks of an Id; it is the Id of every document
// built with Doc.
constexpr const char* kId = "NFe35240312345678000195550010000012341123456782";

// An infNFe with the given version and body, closed the way documents are.
std::string Doc(const std::string& body, const std::string& versao = "4.00") {
    // Passing an empty versao writes versao="" instead of leaving the attribute out, which the
    // error tests rely on.
    return std::string("<NFe><infNFe Id=\"") + kId + "\" versao=\"" + versao + "\">" + body +
           "</infNFe></NFe>";
}

// One item whose nItem attribute is written as given (quotes included).
std::string Item(const std::string& nItem, const std::string& prod, const std::string& rest = "") {
    // nItem is inserted raw, so callers choose the quotes and the spelling of the number; rest
    // goes after prod inside det, for example an infAdProd.
    return "<det nItem=" + nItem + "><prod>" + prod + "</prod>" + rest + "</det>";
}

std::string Prod(const std::string& cProd) { return "<cProd>" + cProd + "</cProd>"; }

// Items are enumerated only up to a total group, so every body with items ends with kTotal;
// without it no item is read.
constexpr const char* kTotal = "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";

// Each call builds its own reader over nfe; exceptions from LerXml are not caught here, so tests
// wrap Read in ErrorOf.
bool Read(TNFe& nfe, const std::string& utf8) {
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(W(utf8));
    return reader.LerXml();
}

// Codes come out in Det order and as UTF-8 via U8, so they compare with plain string literals.
std::vector<std::string> CProds(const TNFe& nfe) {
    std::vector<std::string> out;
    for (const auto& det : nfe.Det) out.push_back(U8(det->Prod.cProd));
    return out;
}

TEST(NFeReaderPrologue, ReadsIdentityAndVersionOfInfNFe) {
    struct Row {
        const char* why;
        std::string text;
        std::string id;
        double versao;
    } rows[] = {
        {"Id and versao in double quotes", Doc(""), kId, 4.0},
        {"the envelope's own versao comes first in the text",
         "<nfeProc versao=\"4.00\">" + Doc("", "3.10") + "</nfeProc>", kId, 3.1},
        {"a comma as decimal separator", Doc("", "3,10"), kId, 3.1},
        {"version 0 is accepted and reads as 2", Doc("", "0"), kId, 2.0},
        {"attributes in single quotes",
         std::string("<NFe><infNFe Id='") + kId + "' versao='4.00'></infNFe></NFe>", kId, 4.0},
        {"without Id on infNFe a later element's Id stands in",
         "<nfeProc><NFe><infNFe versao=\"4.00\"></infNFe></NFe>"
         "<protNFe><infProt Id=\"ID135240000012345\"></infProt></protNFe></nfeProc>",
         "ID135240000012345", 4.0},
        {"the identity is not checked beyond holding a digit",
         "<NFe><infNFe Id=\"x1\" versao=\"2.00\"></infNFe></NFe>", "x1", 2.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // Each row must load without error; LerXml returns true even when the body holds no items.
        EXPECT_TRUE(Read(nfe, row.text));
        EXPECT_EQ(U8(nfe.infNFe.ID), row.id);
        // Versao is a double: "3,10" reads as 3.1 through the comma, and "0" reads as 2.0.
        EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), row.versao);
    }
}

TEST(NFeReaderPrologue, RaisesWhenIdentityOrVersionIsMissing) {
    // The messages name the missing attribute and the line of the infNFe tag, counted from 1; the
    // line-3 row has two newlines before the tag.
    const std::string idError =
        "Não encontrei o atributo: Id (tag <infNFe> na linha 1 do documento)";
    const std::string versaoError =
        "Não encontrei o atributo: versao (tag <infNFe> na linha 1 do documento)";
    struct Row {
        const char* why;
        std::string text;
        std::string message;
        std::string idAfter;
    } rows[] = {
        {"no Id anywhere", "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>", idError, ""},
        {"no infNFe at all, and on a later line",
         "<NFe>\n<infNFeX versao=\"4.00\"></infNFeX></NFe>",
         "Não encontrei o atributo: Id (o documento não tem a tag <infNFe>)", ""},
        {"the line of infNFe", "<NFe>\n\n<infNFe\nversao=\"4.00\"></infNFe></NFe>",
         "Não encontrei o atributo: Id (tag <infNFe> na linha 3 do documento)", ""},
        {"an Id without digits", "<NFe><infNFe Id=\"NFe\" versao=\"4.00\"></infNFe></NFe>", idError,
         "NFe"},
        {"no versao", std::string("<NFe><infNFe Id=\"") + kId + "\"></infNFe></NFe>", versaoError,
         kId},
        {"an empty versao", Doc("", ""), versaoError, kId},
        {"an alphabetic versao", Doc("", "quatro"), versaoError, kId},
        {"versao -1 counts as missing", Doc("", "-1"), versaoError, kId},
        {"versao with thousands and decimal separators", Doc("", "1.234,5"), versaoError, kId},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // A preset version and a stale item let the test show that a failed check leaves both as
        // they were.
        nfe.infNFe.SetVersao(3.1);
        nfe.Det.Add().Prod.cProd = u"before";
        // ErrorOf stores the type_info of the thrown exception here, so a null pointer means
        // nothing was thrown.
        const std::type_info* type = nullptr;
        EXPECT_EQ(ErrorOf([&] { Read(nfe, row.text); }, &type), row.message);
        ASSERT_NE(type, nullptr);
        // typeid equality matches the exact type only, so a derived exception type would fail this
        // check.
        EXPECT_TRUE(*type == typeid(Exception)) << "a general error, not a conversion error";
        // Only the identity is written before the checks pass.
        EXPECT_EQ(U8(nfe.infNFe.ID), row.idAfter);
        // Versao stays at the preset 3.1 even when versao is present but rejected, as with "-1" or
        // "1.234,5".
        EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 3.1);
        EXPECT_EQ(nfe.Det.Count(), 1);
    }
}

// A document with no groups must clear the item list but leave other data alone.
TEST(NFeReader, DocumentWithoutGroupsReadsAndEmptiesItems) {
    TNFe nfe;
    // A stale item and a set emitter house number show what the read empties and what it keeps.
    nfe.Det.Add().Prod.cProd = u"stale";
    nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
    EXPECT_TRUE(Read(nfe, Doc("")));
    EXPECT_EQ(nfe.Det.Count(), 0);
    // The emitter's number survives because the text has no emitter group that could overwrite it.
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.nro), "SEM NUMERO");
    // xPais reads BRASIL after the read although the text has no destination group.
    EXPECT_EQ(U8(nfe.Dest.EnderDest.xPais), "BRASIL");
}

TEST(NFeReaderItems, FindsItemsByTheirExactStartTagInDocumentOrder) {
    const std::string a = Prod("A"), b = Prod("B"), c = Prod("C");
    struct Row {
        const char* why;
        std::string body;
        std::vector<std::string> cProds;
    } rows[] = {
        {"items 1, 2, 3",
         Item("\"1\"", a) + Item("\"2\"", b) + Item("\"3\"", c) + kTotal,
         {"A", "B", "C"}},
        {"numbers 7, 3, 3: document order, each from its own text",
         Item("\"7\"", a) + "\n  " + Item("\"3\"", b) + "\n  " + Item("\"3\"", c) + kTotal,
         {"A", "B", "C"}},
        {"no total group: no items", Item("\"1\"", a) + Item("\"2\"", b), {}},
        {"total before the first item: no items",
         std::string(kTotal) + Item("\"1\"", a) + Item("\"2\"", b),
         {}},
        {"no exact start tag: no items",
         "<det  nItem=\"1\"><prod>" + a + "</prod></det>" + kTotal,
         {}},
        {"a first item with two blanks alone is skipped",
         "<det  nItem=\"1\"><prod>" + a + "</prod></det>" + Item("\"2\"", b) + Item("\"3\"", c) +
             kTotal,
         {"B", "C"}},
        {"an item with two blanks after a read one ends the enumeration",
         Item("\"1\"", a) + "<det  nItem=\"2\"><prod>" + b + "</prod></det>" + Item("\"3\"", c) +
             kTotal,
         {"A"}},
        {"another attribute before nItem ends it too",
         Item("\"1\"", a) + "<det x=\"1\" nItem=\"2\"><prod>" + b + "</prod></det>" +
             Item("\"3\"", c) + kTotal,
         {"A"}},
        {"a start tag completed across a cut item counts",
         Item("\"1\"", a) + "<de" + Item("\"2\"", b) + "t nItem=\"3\"><prod>" + c +
             "</prod></det>" + kTotal,
         {"A", "B", "C"}},
        {"an item without end tag runs to the next one's",
         "<det nItem=\"1\"><prod>" + a + "</prod>" + Item("\"2\"", b) + Item("\"3\"", c) + kTotal,
         {"A", "C"}},
    };
    // Rows cover duplicate numbers, a missing or misplaced total, start tags with extra blanks or
    // attributes, and an item with no end tag.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        ASSERT_TRUE(Read(nfe, Doc(row.body)));
        EXPECT_EQ(CProds(nfe), row.cProds);
        // nItem is set from the item's position, not its attribute: the row numbered 7, 3, 3 comes
        // back as 1, 2, 3.
        for (int i = 0; i < nfe.Det.Count(); ++i) EXPECT_EQ(nfe.Det.Items(i).Prod.nItem, i + 1);
    }
}

TEST(NFeReaderItems, ReadsEveryProductField) {
    const std::string prod =
        "<cProd>P-01</cProd><cEAN>7891000315507</cEAN><xProd>CAFE</xProd>"
        "<NCM>09012100</NCM><EXTIPI>01</EXTIPI><CFOP> 5102 </CFOP><uCom>UN</uCom>"
        "<qCom>1.23456</qCom><vUnCom>0.1234567891</vUnCom><vProd>12.34</vProd>"
        "<cEANTrib>7891000315514</cEANTrib><uTrib>CX</uTrib><qTrib>2.5</qTrib>"
        "<vUnTrib>4.9375</vUnTrib><vFrete>1.10</vFrete><vSeg>2.20</vSeg><vDesc>3.30</vDesc>"
        "<vOutro>4.40</vOutro><indTot>1</indTot><xPed>PED&amp;9</xPed>"
        "<nItemPed>000007</nItemPed><nRECOPI>20240315123456789012</nRECOPI>"
        "<nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI><CEST>1709600</CEST>"
        "<indEscala>N</indEscala><CNPJFab>22333444000172</CNPJFab><cBenef>SP123456</cBenef>";
    TNFe nfe;
    // The infAdProd passed as rest lands beside prod inside det and is read into det.infAdProd.
    ASSERT_TRUE(Read(nfe, Doc(Item("\"1\"", prod, "<infAdProd>lote 5</infAdProd>") + kTotal)));
    ASSERT_EQ(nfe.Det.Count(), 1);
    const TDetCollectionItem& det = nfe.Det.Items(0);
    const TProd& p = det.Prod;
    EXPECT_EQ(U8(det.infAdProd), "lote 5");
    EXPECT_EQ(U8(p.cProd), "P-01");
    EXPECT_EQ(p.nItem, 1);
    EXPECT_EQ(U8(p.cEAN), "7891000315507");
    EXPECT_EQ(U8(p.xProd), "CAFE");
    EXPECT_EQ(U8(p.NCM), "09012100");
    EXPECT_EQ(U8(p.EXTIPI), "01");
    // The blanks around " 5102 " are trimmed.
    EXPECT_EQ(U8(p.CFOP), "5102");
    EXPECT_EQ(U8(p.uCom), "UN");
    // Currency's raw unit is 1/10000: 1.23456 is 12345.6 raw and rounds to 12346, while 12.34 is
    // 123400 raw.
    EXPECT_EQ(p.qCom, Currency::FromRaw(12346)) << "five decimals rounded to four";
    EXPECT_DOUBLE_EQ(p.vUnCom, 0.1234567891) << "a Double keeps all ten decimals";
    EXPECT_EQ(p.vProd, Currency::FromRaw(123400));
    EXPECT_EQ(U8(p.cEANTrib), "7891000315514");
    EXPECT_EQ(U8(p.uTrib), "CX");
    EXPECT_EQ(p.qTrib, Currency::FromRaw(25000));
    EXPECT_DOUBLE_EQ(p.vUnTrib, 4.9375);
    EXPECT_EQ(p.vFrete, Currency::FromRaw(11000));
    EXPECT_EQ(p.vSeg, Currency::FromRaw(22000));
    EXPECT_EQ(p.vDesc, Currency::FromRaw(33000));
    EXPECT_EQ(p.vOutro, Currency::FromRaw(44000));
    // indTot 1 is the code that adds the item into the document total.
    EXPECT_EQ(p.IndTot, TIndicadorTotal::itSomaTotalNFe);
    // The &amp; entity in xPed is decoded to a plain ampersand.
    EXPECT_EQ(U8(p.xPed), "PED&9");
    EXPECT_EQ(U8(p.nItemPed), "000007");
    EXPECT_EQ(U8(p.nRECOPI), "20240315123456789012");
    EXPECT_EQ(U8(p.nFCI), "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    EXPECT_EQ(U8(p.CEST), "1709600");
    // The code N reads as ieNaoRelevante.
    EXPECT_EQ(p.indEscala, TIndEscala::ieNaoRelevante);
    EXPECT_EQ(U8(p.CNPJFab), "22333444000172");
    EXPECT_EQ(U8(p.cBenef), "SP123456");
}

TEST(NFeReaderItems, TextFieldsAsTheBarcodeCheckSeesThem) {
    struct Row {
        const char* why;
        std::string prod;
        // A pointer to the TProd member each row checks, dereferenced with .* below.
        Text TProd::*member;
        std::string expected;
    } rows[] = {
        {"blanks around the barcode", "<cEAN>  7891000315507 </cEAN>", &TProd::cEAN,
         "7891000315507"},
        {"tag name in upper case", "<CEAN>7891000315507</CEAN>", &TProd::cEAN, "7891000315507"},
        {"empty element", "<cEAN></cEAN>", &TProd::cEAN, ""},
        {"empty-element tag", "<cEAN/>", &TProd::cEAN, ""},
        {"a CR LF pair inside the text is dropped", "<xProd>CAFE\r\nTORRADO</xProd>", &TProd::xProd,
         "CAFETORRADO"},
        {"a lone LF stays", "<xProd>CAFE\nTORRADO</xProd>", &TProd::xProd, "CAFE\nTORRADO"},
        {"an entity is decoded", "<xProd>PAO &amp; MEL</xProd>", &TProd::xProd, "PAO & MEL"},
        {"a Windows-1252 character survives", "<xProd>AÇÚCAR €</xProd>", &TProd::xProd, "AÇÚCAR €"},
        {"a character outside Windows-1252 comes back as ?", "<xProd>Ω FILTRO</xProd>",
         &TProd::xProd, "? FILTRO"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        ASSERT_TRUE(Read(nfe, Doc(Item("\"1\"", row.prod) + kTotal)));
        ASSERT_EQ(nfe.Det.Count(), 1);
        // .*row.member picks the field of this row's Prod before converting it to UTF-8.
        EXPECT_EQ(U8(nfe.Det.Items(0).Prod.*row.member), row.expected);
    }
}

// indEscala, CNPJFab and cBenef are read only when versao is 4.00 or higher; lower versions leave
// the values an item has when created.
TEST(NFeReaderItems, LayoutFourFieldsAreReadFromVersionFourOn) {
    const std::string scale =
        "<indEscala>N</indEscala><CNPJFab>22333444000172</CNPJFab><cBenef>SP1</cBenef>";
    struct Row {
        const char* why;
        std::string versao;
        std::string prod;
        TIndEscala indEscala;
        std::string cnpjFab;
    } rows[] = {
        {"3.10 leaves them at their creation values", "3.10", scale, TIndEscala::ieRelevante, ""},
        {"version 0 reads as 2.00", "0", scale, TIndEscala::ieRelevante, ""},
        {"4.00 reads them", "4.00", scale, TIndEscala::ieNaoRelevante, "22333444000172"},
        {"4.00 without indEscala: the empty code", "4.00", "", TIndEscala::ieNenhum, ""},
        {"an unlisted code: the fallback", "4.00", "<indEscala>X</indEscala>",
         TIndEscala::ieRelevante, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        ASSERT_TRUE(Read(nfe, Doc(Item("\"1\"", Prod("A") + row.prod) + kTotal, row.versao)));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det.Items(0).Prod.indEscala, row.indEscala);
        EXPECT_EQ(U8(nfe.Det.Items(0).Prod.CNPJFab), row.cnpjFab);
    }
}

// indTot is read as a number, so 1.00 counts as 1, and an absent tag gives itNaoSomaTotalNFe.
TEST(NFeReaderItems, IndTotIsReadAsANumber) {
    struct Row {
        const char* why;
        std::string prod;
        TIndicadorTotal expected;
    } rows[] = {
        {"absent", "", TIndicadorTotal::itNaoSomaTotalNFe},
        {"1", "<indTot>1</indTot>", TIndicadorTotal::itSomaTotalNFe},
        {"1.00 is the number 1", "<indTot>1.00</indTot>", TIndicadorTotal::itSomaTotalNFe},
        {"0", "<indTot>0</indTot>", TIndicadorTotal::itNaoSomaTotalNFe},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        ASSERT_TRUE(Read(nfe, Doc(Item("\"1\"", row.prod) + kTotal)));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det.Items(0).Prod.IndTot, row.expected);
    }
}

// A conversion error ends the load with an EConvertError, and items added before it stay in Det.
TEST(NFeReaderItems, MalformedContentEndsTheReadingKeepingItemsSoFar) {
    struct Row {
        const char* why;
        std::string body;
        std::string message;
        int itemsKept;
    } rows[] = {
        {"a hexadecimal reference with a letter beyond F",
         Item("\"1\"", Prod("A")) + Item("\"2\"", "<xProd>CAF&#xG9;</xProd>") + kTotal,
         "'$G9' is not a valid integer value", 2},
        {"items quoted with the other quote and no double quote inside",
         Item("'1'", Prod("A")) + kTotal, "'' is not a valid integer value", 0},
        {"items quoted with the other quote and a double quote inside",
         Item("'1'", "<xProd>TV 32\"</xProd>") + kTotal,
         "'1'><prod><xProd>TV 32' is not a valid integer value", 0},
        {"an item number that is no integer",
         Item("\"1\"", Prod("A")) + Item("\"dois\"", Prod("B")) + kTotal,
         "'dois' is not a valid integer value", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        const std::type_info* type = nullptr;
        EXPECT_EQ(ErrorOf([&] { Read(nfe, Doc(row.body)); }, &type), row.message);
        ASSERT_NE(type, nullptr);
        // Exact type again: these are conversion errors, unlike the missing-attribute errors
        // above.
        EXPECT_TRUE(*type == typeid(EConvertError));
        EXPECT_EQ(nfe.Det.Count(), row.itemsKept);
    }
}

// Single quotes on every attribute and every item read normally; the failures above come only from
// single-quoted items inside a double-quoted document.
TEST(NFeReaderItems, SingleQuotesThroughoutReadNormally) {
    const std::string text = std::string("<NFe><infNFe Id='") + kId + "' versao='4.00'>" +
                             Item("'1'", Prod("A")) + Item("'2'", Prod("B")) + kTotal +
                             "</infNFe></NFe>";
    TNFe nfe;
    ASSERT_TRUE(Read(nfe, text));
    EXPECT_EQ(CProds(nfe), (std::vector<std::string>{"A", "B"}));
}

// An nItem written other than as its plain decimal value does not rebuild
// into its own start tag; the item is still read from its own text.
TEST(NFeReaderItems, ItemWithOddlyWrittenNumberIsReadFromItsOwnText) {
    // For each item, cProds lists the codes expected in Det order and infAdProds the infAdProd
    // texts, empty where an item has none.
    struct Row {
        const char* why;
        std::string body;
        std::vector<std::string> cProds;
        std::vector<std::string> infAdProds;
    } rows[] = {
        {"a leading zero after a read item",
         Item("\"1\"", Prod("A"), "<infAdProd>a</infAdProd>") +
             Item("\"02\"", Prod("B"), "<infAdProd>b</infAdProd>") + kTotal,
         {"A", "B"},
         {"a", "b"}},
        {"a plus sign after a read item",
         Item("\"1\"", Prod("A"), "<infAdProd>a</infAdProd>") +
             Item("\"+2\"", Prod("B"), "<infAdProd>b</infAdProd>") + kTotal,
         {"A", "B"},
         {"a", "b"}},
        {"a leading blank after a read item",
         Item("\"1\"", Prod("A"), "<infAdProd>a</infAdProd>") +
             Item("\" 2\"", Prod("B"), "<infAdProd>b</infAdProd>") + kTotal,
         {"A", "B"},
         {"a", "b"}},
        {"a leading zero on the first item",
         Item("\"01\"", Prod("A"), "<infAdProd>a</infAdProd>") + Item("\"2\"", Prod("B")) + kTotal,
         {"A", "B"},
         {"a", ""}},
        {"a hexadecimal number",
         Item("\"1\"", Prod("A")) + Item("\"$2\"", Prod("B")) + kTotal,
         {"A", "B"},
         {"", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        ASSERT_TRUE(Read(nfe, Doc(row.body)));
        EXPECT_EQ(CProds(nfe), row.cProds);
        // Collecting each item's infAdProd shows that no item picks up another item's text.
        std::vector<std::string> infAdProds;
        for (const auto& det : nfe.Det) infAdProds.push_back(U8(det->infAdProd));
        EXPECT_EQ(infAdProds, row.infAdProds);
    }
}

TEST(NFeReaderItems, ManyItemsEachKeepTheirOwnData) {
    std::string body;
    // Items 1 to 990, each after a CR LF and indentation, with codes P1 to P990.
    for (int n = 1; n <= 990; ++n) {
        const std::string number = std::to_string(n);
        body += "\r\n      ";
        body += Item('"' + number + '"', Prod('P' + number));
    }
    TNFe nfe;
    ASSERT_TRUE(Read(nfe, Doc(body + "\r\n" + kTotal)));
    ASSERT_EQ(nfe.Det.Count(), 990);
    // Samples indexes 0, 97, ..., 970; index 989 is not among them and is checked on its own
    // below.
    for (int i = 0; i < 990; i += 97) {
        EXPECT_EQ(U8(nfe.Det.Items(i).Prod.cProd), std::string("P").append(std::to_string(i + 1)));
        EXPECT_EQ(nfe.Det.Items(i).Prod.nItem, i + 1);
    }
    EXPECT_EQ(U8(nfe.Det.Items(989).Prod.cProd), "P990");
}

// After LerXml the reader's text is the whole input narrowed to Windows-1252 and widened back, not
// just the part holding items.
TEST(NFeReader, LaterGroupsSeeTheWholeTextThroughWindows1252) {
    const std::string text =
        Doc(Item("\"1\"", Prod("A")) + "\r\n" + kTotal +
            "\r\n<infAdic><infCpl>Entrega → doca 3, AÇÚCAR</infCpl></infAdic>");
    TNFe nfe;
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(W(text));
    ASSERT_TRUE(reader.LerXml());
    const std::string after = U8(reader.Leitor().Arquivo());
    // The arrow has no Windows-1252 character and turns to ?, while Ç and Ú survive.
    EXPECT_EQ(after, U8(Widen(Narrow(W(text)))));
    EXPECT_NE(after.find("Entrega ? doca 3, AÇÚCAR"), std::string::npos);
    // CR LF pairs stay in the restored text, unlike in field values, where a pair is dropped.
    EXPECT_NE(after.find("</det>\r\n<total>"), std::string::npos) << "CR LF pairs stay";
}

// The same round trip happens when the document has no items.
TEST(NFeReader, RestoresTheWholeTextAlsoWithoutItems) {
    const std::string text = Doc("<infAdic><infCpl>→</infCpl></infAdic>");
    TNFe nfe;
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(W(text));
    ASSERT_TRUE(reader.LerXml());
    EXPECT_EQ(U8(reader.Leitor().Arquivo()), U8(Widen(Narrow(W(text)))));
}

TEST(NFeSetXMLString, ReadsEightBitText) {
    TNFe nfe;
    // Narrow(W(...)) yields the Windows-1252 bytes that SetXMLString takes, and É reads back as É.
    nfe.SetXMLString(Narrow(W(Doc(Item("\"1\"", "<xProd>CAFÉ</xProd>") + kTotal))));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(U8(nfe.Det.Items(0).Prod.xProd), "CAFÉ");
    // Errors from the read are not caught by SetXMLString; a document without infNFe throws the
    // missing-Id message.
    EXPECT_EQ(ErrorOf([&] { nfe.SetXMLString("<NFe></NFe>"); }),
              "Não encontrei o atributo: Id (o documento não tem a tag <infNFe>)");
}

}  // namespace
}  // namespace quorbel
