/*
 * Exercises the NFe reader on the groups that follow a document's items: total, transp, cobr and
 * pag. Each test loads text into a TNFe through TNFeR, then compares flattened member paths with
 * ExpectMembers or checks collection counts. Doc wraps a body after one minimal det item, inside
 * an infNFe of a chosen layout version, so a test can vary both the content and the version that
 * decides which fields are read. Table-driven tests run every row under SCOPED_TRACE with a fresh
 * TNFe. The later tests check that an error stops reading at the failing group, that groups absent
 * from a document leave earlier values, and that Assign yields independent copies.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nfe/nfe.h"
#include "nfe/nfe_reader.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::ExpectMembers;
using test::W;

// A document of the given layout version holding body after its one item.
std::string Doc(const std::string& body, const std::string& versao = "4.00") {
    // The Id attribute and the single det, whose prod holds only cProd 1, never change. Only
    // versao and body vary, and body lands after the items, where the groups under test sit in a
    // document.
    return "<NFe><infNFe Id=\"NFe35240312345678000195550010000012341123456782\" versao=\"" +
           versao + "\"><det nItem=\"1\"><prod><cProd>1</cProd></prod></det>" + body +
           "</infNFe></NFe>";
}

// Builds a new reader bound to nfe for every call, gives its Leitor the text through W, and runs
// LerXml. Exceptions are not caught here, so the failure tests see them through ErrorOf.
void Read(TNFe& nfe, const std::string& utf8) {
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(W(utf8));
    // The boolean that LerXml returns is discarded; these tests judge a read by the members it
    // filled and by any thrown error.
    reader.LerXml();
}

// Reads the fixture in binary mode so its bytes reach the reader untranslated. ASSERT_TRUE returns
// only from this void helper, so on a missing file the calling test goes on with an unread TNFe,
// and its expectations then fail.
void ReadFile(TNFe& nfe, const std::string& name) {
    std::ifstream file(test::DataPath(name), std::ios::binary);
    ASSERT_TRUE(file) << name;
    // The extra parentheses around the first iterator stop this from parsing as a function
    // declaration, and the braced {} is the default end-of-stream iterator.
    Read(nfe, std::string((std::istreambuf_iterator<char>(file)), {}));
}

// The one fixture that fills every group after the items; only the first test reads it.
constexpr const char* kFullDocument = "nfe/v400_totals_transport_billing_payment.xml";

// Expected values are the members' text forms: amounts without trailing zeros (1.1, 50, 4.8),
// codes as enumerator names, and an empty string where a member stayed blank.
TEST(NFeReaderTotals, ReadsEveryGroupAfterTheItems) {
    TNFe nfe;
    ReadFile(nfe, kFullDocument);
    ExpectMembers(nfe, {
                           {"Total.ICMSTot.vBC", "100.01"},
                           {"Total.ICMSTot.vICMS", "18.02"},
                           {"Total.ICMSTot.vICMSDeson", "1.03"},
                           {"Total.ICMSTot.vFCPUFDest", "1.04"},
                           {"Total.ICMSTot.vICMSUFDest", "1.05"},
                           {"Total.ICMSTot.vICMSUFRemet", "1.06"},
                           {"Total.ICMSTot.vFCP", "1.07"},
                           {"Total.ICMSTot.vBCST", "1.08"},
                           {"Total.ICMSTot.vST", "1.09"},
                           {"Total.ICMSTot.vFCPST", "1.1"},
                           {"Total.ICMSTot.vFCPSTRet", "1.11"},
                           {"Total.ICMSTot.vProd", "100.12"},
                           {"Total.ICMSTot.vFrete", "1.13"},
                           {"Total.ICMSTot.vSeg", "1.14"},
                           {"Total.ICMSTot.vDesc", "1.15"},
                           {"Total.ICMSTot.vII", "1.16"},
                           {"Total.ICMSTot.vIPI", "1.17"},
                           {"Total.ICMSTot.vIPIDevol", "1.18"},
                           {"Total.ICMSTot.vPIS", "1.19"},
                           {"Total.ICMSTot.vCOFINS", "1.2"},
                           {"Total.ICMSTot.vOutro", "1.21"},
                           {"Total.ICMSTot.vNF", "100.22"},
                           {"Total.ICMSTot.vTotTrib", "1.23"},
                           {"Total.ISSQNtot.vServ", "2.01"},
                           {"Total.ISSQNtot.vBC", "2.02"},
                           {"Total.ISSQNtot.vISS", "2.03"},
                           {"Total.ISSQNtot.vPIS", "2.04"},
                           {"Total.ISSQNtot.vCOFINS", "2.05"},
                           {"Total.ISSQNtot.dCompet", "2024-03-14"},
                           {"Total.ISSQNtot.vDeducao", "2.06"},
                           {"Total.ISSQNtot.vOutro", "2.07"},
                           {"Total.ISSQNtot.vDescIncond", "2.08"},
                           {"Total.ISSQNtot.vDescCond", "2.09"},
                           {"Total.ISSQNtot.vISSRet", "2.1"},
                           {"Total.ISSQNtot.cRegTrib", "RTISSMEI"},
                           {"Total.retTrib.vRetPIS", "3.01"},
                           {"Total.retTrib.vRetCOFINS", "3.02"},
                           {"Total.retTrib.vRetCSLL", "3.03"},
                           {"Total.retTrib.vBCIRRF", "3.04"},
                           {"Total.retTrib.vIRRF", "3.05"},
                           {"Total.retTrib.vBCRetPrev", "3.06"},
                           {"Total.retTrib.vRetPrev", "3.07"},

                           {"Transp.modFrete", "mfContaDestinatario"},
                           {"Transp.Transporta.CNPJCPF", "12345678909"},
                           {"Transp.Transporta.xNome", "TRANSPORTES RÁPIDO & CIA"},
                           {"Transp.Transporta.IE", "ISENTO"},
                           {"Transp.Transporta.xEnder", "RODOVIA BR-040 KM 12"},
                           {"Transp.Transporta.xMun", "BELO HORIZONTE"},
                           {"Transp.Transporta.UF", "MG"},
                           {"Transp.retTransp.vServ", "50"},
                           {"Transp.retTransp.vBCRet", "40"},
                           {"Transp.retTransp.pICMSRet", "12"},
                           {"Transp.retTransp.vICMSRet", "4.8"},
                           {"Transp.retTransp.CFOP", "5353"},
                           {"Transp.retTransp.cMunFG", "3106200"},
                           {"Transp.veicTransp.placa", "ABC1D23"},
                           {"Transp.veicTransp.UF", "MG"},
                           {"Transp.veicTransp.RNTC", "12345678"},
                           {"Transp.Reboque[0].placa", "DEF4G56"},
                           {"Transp.Reboque[0].RNTC", "87654321"},
                           {"Transp.Reboque[1].placa", "GHI7J89"},
                           {"Transp.Reboque[1].UF", "PR"},
                           {"Transp.Reboque[1].RNTC", ""},
                           {"Transp.Vol[0].qVol", "2"},
                           {"Transp.Vol[0].esp", "CAIXA"},
                           {"Transp.Vol[0].marca", "ACME"},
                           {"Transp.Vol[0].nVol", "1-2"},
                           {"Transp.Vol[0].pesoL", "10.5"},
                           {"Transp.Vol[0].pesoB", "11.25"},
                           {"Transp.Vol[1].esp", "PALETE"},
                           {"Transp.Vol[1].marca", ""},
                           {"Transp.Vol[1].pesoL", "500.125"},
                           {"Transp.Vol[1].Lacres[0].nLacre", "L-001"},
                           {"Transp.Vol[1].Lacres[1].nLacre", "L-002"},
                           {"Transp.Vol[2].qVol", "5"},
                           {"Transp.Vol[2].pesoB", "0"},

                           {"Cobr.Fat.nFat", "1234"},
                           {"Cobr.Fat.vOrig", "100.22"},
                           {"Cobr.Fat.vDesc", "0.22"},
                           {"Cobr.Fat.vLiq", "100"},
                           {"Cobr.Dup[0].nDup", "001"},
                           {"Cobr.Dup[0].dVenc", "2024-04-15"},
                           {"Cobr.Dup[0].vDup", "60"},
                           {"Cobr.Dup[1].nDup", "002"},
                           {"Cobr.Dup[1].dVenc", "2024-05-15"},
                           {"Cobr.Dup[1].vDup", "40"},

                           {"pag.vTroco", "5"},
                           {"pag[0].tPag", "fpCartaoCredito"},
                           {"pag[0].vPag", "80.22"},
                           {"pag[0].tpIntegra", "tiPagNaoIntegrado"},
                           {"pag[0].CNPJ", "99888777000166"},
                           {"pag[0].tBand", "bcOutros"},
                           {"pag[0].cAut", "AUT-778"},
                           // No card of its own: the first payment's is not taken.
                           {"pag[1].tPag", "fpDinheiro"},
                           {"pag[1].vPag", "25"},
                           {"pag[1].tpIntegra", "tiNaoInformado"},
                           {"pag[1].CNPJ", ""},
                           {"pag[1].tBand", "bcVisa"},
                       });
    // These counts show that no items exist beyond the indexed paths above. The ASSERT on Vol
    // keeps the Items(0) to Items(2) calls below from running on a shorter collection.
    EXPECT_EQ(nfe.Transp.Reboque.Count(), 2);
    ASSERT_EQ(nfe.Transp.Vol.Count(), 3);
    EXPECT_EQ(nfe.Transp.Vol.Items(0).Lacres.Count(), 0);
    EXPECT_EQ(nfe.Transp.Vol.Items(1).Lacres.Count(), 2);
    EXPECT_EQ(nfe.Transp.Vol.Items(2).Lacres.Count(), 0);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 2);
    EXPECT_EQ(nfe.pag.Count(), 2);
}

// The same payment text is read under different versao values to show that the layout version
// alone picks which pag shape is parsed, or whether pag is read at all.
TEST(NFeReaderTotals, PaymentsAreReadByLayoutVersion) {
    // Uses the older shape: each pag element is one payment, and the second one carries a card
    // with CNPJ, band code and authorisation.
    const std::string twoPag =
        "<pag><tPag>02</tPag><vPag>10.00</vPag></pag>"
        "<pag><tPag>99</tPag><vPag>20.00</vPag>"
        "<card><CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>77</cAut></card></pag>";
    // Uses the 4.00 shape: one pag holds several detPag payments followed by vTroco, which goes to
    // the collection's own vTroco.
    const std::string detPag =
        "<pag><detPag><tPag>04</tPag><vPag>30.00</vPag></detPag>"
        "<detPag><tPag>15</tPag><vPag>7.50</vPag></detPag><vTroco>5.00</vTroco></pag>";
    // In each row, why labels the trace, text is the whole document, count is the expected number
    // of payments, and members lists the only paths checked for that row.
    struct Row {
        const char* why;
        std::string text;
        int count;
        std::vector<test::MemberValue> members;
    } rows[] = {
        {"from 4.00 each detPag is a payment and pag holds the change",
         Doc(detPag),
         2,
         {{"pag.vTroco", "5"},
          {"pag[0].tPag", "fpCartaoDebito"},
          {"pag[0].vPag", "30"},
          {"pag[1].tPag", "fpBoletoBancario"},
          {"pag[1].vPag", "7.5"}}},
        {"before 4.00 each pag is a payment, with its card, and no change is read",
         Doc(twoPag + "<vTroco>9.00</vTroco>", "3.10"),
         2,
         {{"pag.vTroco", "0"},
          {"pag[0].tPag", "fpCheque"},
          {"pag[0].vPag", "10"},
          {"pag[0].tBand", "bcVisa"},
          {"pag[1].tPag", "fpOutro"},
          {"pag[1].CNPJ", "11222333000181"},
          {"pag[1].tBand", "bcMasterCard"},
          {"pag[1].tpIntegra", "tiNaoInformado"},
          {"pag[1].cAut", "77"}}},
        {"a 4.00 document reads no payment from pag groups without detPag",
         Doc(twoPag),
         0,
         {{"pag.vTroco", "0"}}},
        {"layout 2.00 has no payment group", Doc(twoPag + detPag, "2.00"), 0, {}},
        {"a payment closed by a prefixed end tag far into the document is one payment",
         Doc("<infAdic><infCpl>" + std::string(2000, 'x') +
             "</infCpl></infAdic><pag><detPag><tPag>01</tPag><vPag>1.00</vPag></detPag:x></pag>"),
         1,
         {{"pag[0].vPag", "1"}}},
        {"an unlisted means of payment falls back to the first code",
         Doc("<pag><detPag><tPag>77</tPag></detPag></pag>"),
         1,
         {{"pag[0].tPag", "fpDinheiro"}}},
    };
    // A fresh TNFe per row keeps payments from one row out of the next. For example, the 3.10 row
    // expects vTroco 0 even though its text has vTroco 9.00 after the pag groups.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        Read(nfe, row.text);
        EXPECT_EQ(nfe.pag.Count(), row.count);
        ExpectMembers(nfe, row.members);
    }
}

// dCompet, vISSRet and cRegTrib are read only from 3.10 on. Under 2.00 they keep their creation
// values: empty, 0 and RTISSMicroempresaMunicipal.
TEST(NFeReaderTotals, ServiceTotalsFromLayoutThreeOn) {
    const std::string issqnTot =
        "<total><ISSQNtot><vServ>9.00</vServ><dCompet>2024-03-14</dCompet>"
        "<vISSRet>1.50</vISSRet><cRegTrib>CODE</cRegTrib></ISSQNtot></total>";
    // Lets every row share one ISSQNtot template that differs only in the cRegTrib code. An empty
    // code leaves the element present but empty, which reads as RTISSNenhum.
    auto withRegime = [&](const std::string& code) {
        // Works on a copy, so every call starts again from the template that still holds CODE.
        std::string text = issqnTot;
        // issqnTot holds CODE exactly once, so find never returns npos here, and the 4 is the
        // placeholder's length.
        return text.replace(text.find("CODE"), 4, code);
    };
    // Under 4.00, regime 6 gives RTISSMEEPP, 0 gives RTISSNenhum and 1 gives
    // RTISSMicroempresaMunicipal. That last one is also the creation value, so the final row
    // cannot tell a read from an untouched member.
    struct Row {
        const char* why;
        std::string text;
        std::vector<test::MemberValue> members;
    } rows[] = {
        {"3.10 reads the fields that came with it",
         Doc(withRegime("6"), "3.10"),
         {{"Total.ISSQNtot.vServ", "9"},
          {"Total.ISSQNtot.dCompet", "2024-03-14"},
          {"Total.ISSQNtot.vISSRet", "1.5"},
          {"Total.ISSQNtot.cRegTrib", "RTISSMEEPP"}}},
        {"2.00 reads the first five and leaves the rest as created",
         Doc(withRegime("6"), "2.00"),
         {{"Total.ISSQNtot.vServ", "9"},
          {"Total.ISSQNtot.dCompet", ""},
          {"Total.ISSQNtot.vISSRet", "0"},
          {"Total.ISSQNtot.cRegTrib", "RTISSMicroempresaMunicipal"}}},
        {"regime 0 is the last enumerator",
         Doc(withRegime("0")),
         {{"Total.ISSQNtot.cRegTrib", "RTISSNenhum"}}},
        {"an absent or unlisted regime falls back to none",
         Doc(withRegime("")),
         {{"Total.ISSQNtot.cRegTrib", "RTISSNenhum"}}},
        {"without ICMSTot its totals stay as created",
         Doc(withRegime("1")),
         {{"Total.ICMSTot.vNF", "0"}, {"Total.ISSQNtot.cRegTrib", "RTISSMicroempresaMunicipal"}}},
    };
    // Every row reads into a new TNFe, so a field that a layout skips shows its creation value
    // rather than one left by the previous row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        Read(nfe, row.text);
        ExpectMembers(nfe, row.members);
    }
}

// Each row is a transp fragment read under 4.00. Entities are decoded in balsa (B &amp; 2 becomes
// B & 2) but kept in CFOP, and cMunFG is trimmed before its integer read.
TEST(NFeReaderTotals, TransportEdges) {
    // why labels the trace, transp is the fragment placed after the item, and members lists the
    // paths checked.
    struct Row {
        const char* why;
        std::string transp;
        std::vector<test::MemberValue> members;
    } rows[] = {
        {"freight mode 9 is no freight",
         "<transp><modFrete>9</modFrete></transp>",
         {{"Transp.modFrete", "mfSemFrete"}}},
        {"wagon and barge are read from transp itself",
         "<transp><modFrete>4</modFrete><vagao>VG-1</vagao><balsa>B &amp; 2</balsa></transp>",
         {{"Transp.modFrete", "mfProprioDestinatario"},
          {"Transp.vagao", "VG-1"},
          {"Transp.balsa", "B & 2"}}},
        {"the carrier's CNPJ comes before its CPF",
         "<transp><transporta><CPF>12345678909</CPF><CNPJ>11222333000181</CNPJ></transporta>"
         "</transp>",
         {{"Transp.Transporta.CNPJCPF", "11222333000181"}}},
        {"CFOP keeps its escapes",
         "<transp><retTransp><CFOP>5&amp;353</CFOP><cMunFG> 3550308 </cMunFG></retTransp>"
         "</transp>",
         {{"Transp.retTransp.CFOP", "5&amp;353"}, {"Transp.retTransp.cMunFG", "3550308"}}},
        {"a volume count keeps only its digits",
         "<transp><vol><qVol>-1.000</qVol></vol></transp>",
         {{"Transp.Vol[0].qVol", "1000"}}},
    };
    // In the last row, qVol -1.000 yields 1000: the sign and the point are dropped and the digits
    // are kept.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        Read(nfe, Doc(row.transp));
        ExpectMembers(nfe, row.members);
    }
}

// Once a cobr element exists, fat and dup are taken from anywhere in the document. With cobr empty
// and three dup elements after it, three instalments are read, while the same fat and dup without
// any cobr give none.
TEST(NFeReaderTotals, InstalmentsAreFoundInTheWholeDocumentWhenCobrIsPresent) {
    const std::string fat = "<fat><nFat>77</nFat><vLiq>10.00</vLiq></fat>";
    const std::string dup = "<dup><nDup>1</nDup><vDup>10.00</vDup></dup>";
    // dups is the expected instalment count, and nFat is the expected invoice number, empty when
    // fat was not read.
    struct Row {
        const char* why;
        std::string body;
        int dups;
        std::string nFat;
    } rows[] = {
        {"a fat between the dups does not hide the later ones",
         "<cobr>" + dup + fat + dup + "</cobr>", 2, "77"},
        {"fat and dup outside cobr are read once cobr is there",
         "<cobr></cobr>" + fat + dup + dup + dup, 3, "77"},
        {"cobr without dup gives no instalments", "<cobr>" + fat + "</cobr>", 0, "77"},
        {"without cobr neither fat nor dup is read", fat + dup, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // Each body goes after the item in a 4.00 document. In the first row, one fat between two
        // dup elements still yields both instalments.
        Read(nfe, Doc(row.body));
        EXPECT_EQ(nfe.Cobr.Dup.Count(), row.dups);
        EXPECT_EQ(test::U8(nfe.Cobr.Fat.nFat), row.nFat);
    }
}

// Sets values by hand before reading, to see which ones a read leaves alone. FromRaw(10000) reads
// back as 1 and 20000 as 2, so raw amounts carry four decimal places.
TEST(NFeReaderTotals, AbsentGroupsLeaveTheirMembersAlone) {
    TNFe nfe;
    nfe.Total.ICMSTot.vNF = Currency::FromRaw(10000);
    nfe.Transp.modFrete = TModalidadeFrete::mfSemFrete;
    nfe.Transp.Vol.Add().esp = u"kept";
    nfe.Cobr.Dup.Add().nDup = u"kept";
    nfe.pag.Add().cAut = u"kept";
    nfe.pag.vTroco = Currency::FromRaw(20000);
    // Layout 2.00: no payment group to read, so the collection is not emptied.
    Read(nfe, Doc("<ICMSTot><vNF>9.00</vNF></ICMSTot><vol><esp>X</esp></vol>", "2.00"));
    ExpectMembers(nfe, {{"Total.ICMSTot.vNF", "1"},
                        {"Transp.modFrete", "mfSemFrete"},
                        {"Transp.Vol[0].esp", "kept"},
                        {"Cobr.Dup[0].nDup", "kept"},
                        {"pag[0].cAut", "kept"},
                        {"pag.vTroco", "2"}});

    // From 3.10 the payments are replaced even when the document has none;
    // the change is read only from a 4.00 pag group.
    Read(nfe, Doc("", "4.00"));
    // The second read reuses the same nfe: its payments are emptied, but vTroco keeps the 2 set
    // before the first read because this pag-less document supplies no change.
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_EQ(nfe.pag.vTroco.ToString(), "2");
}

// Each row must end the read with the given message. ErrorOf yields the text no error when the
// call returns normally, which the last row relies on.
TEST(NFeReaderTotals, MalformedValuesThatEndTheLoad) {
    // cMunFG is read as an integer even when absent or blank, and an empty value yields this
    // message. That makes the first two rows fail although their other fields are valid.
    const std::string invalidInteger = "'' is not a valid integer value";
    // The range row fails because 3550308000 is larger than 2147483647, the largest 32-bit signed
    // integer, although every character is a digit.
    struct Row {
        const char* why;
        std::string text;
        std::string error;
    } rows[] = {
        {"retTransp without cMunFG",
         Doc("<transp><retTransp><vServ>1</vServ></retTransp></transp>"), invalidInteger},
        {"an empty cMunFG", Doc("<transp><retTransp><cMunFG> </cMunFG></retTransp></transp>"),
         invalidInteger},
        {"a cMunFG that is no integer",
         Doc("<transp><retTransp><cMunFG>35503O8</cMunFG></retTransp></transp>"),
         "'35503O8' is not a valid integer value"},
        {"a cMunFG beyond the integer range",
         Doc("<transp><retTransp><cMunFG>3550308000</cMunFG></retTransp></transp>"),
         "'3550308000' is not a valid integer value"},
        {"a due date that is no calendar date",
         Doc("<cobr><dup><dVenc>2024-02-30</dVenc></dup></cobr>"),
         "Invalid argument to date encode"},
        {"a service date with letters",
         Doc("<total><ISSQNtot><dCompet>2024-0A-01</dCompet></ISSQNtot></total>", "3.10"),
         "'0A' is not a valid integer value"},
        {"layout 2.00 does not read the service date",
         Doc("<total><ISSQNtot><dCompet>2024-0A-01</dCompet></ISSQNtot></total>", "2.00"),
         "no error"},
    };
    // A fresh TNFe per row, so a row that fails partway cannot leave members behind for the next
    // one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        EXPECT_EQ(ErrorOf([&] { Read(nfe, row.text); }), row.error);
    }
}

// The groups are read in document order: total first, then transp, whose retTransp lacks cMunFG
// and throws, so the cobr after it is never reached.
TEST(NFeReaderTotals, ReadingStopsAtTheFailingGroup) {
    TNFe nfe;
    EXPECT_EQ(ErrorOf([&] {
                  Read(nfe, Doc("<total><ICMSTot><vNF>3.00</vNF></ICMSTot></total>"
                                "<transp><retTransp></retTransp></transp>"
                                "<cobr><fat><nFat>9</nFat></fat></cobr>"));
              }),
              "'' is not a valid integer value");
    // The total read before the failure stays in nfe, vNF 3.00 showing as 3, while nFat from the
    // later cobr stays empty.
    EXPECT_EQ(nfe.Total.ICMSTot.vNF.ToString(), "3");
    EXPECT_EQ(test::U8(nfe.Cobr.Fat.nFat), "");
}

// Every leaf of a group, the items of a collection included.
template <class M>
std::vector<std::string> AllLeaves(const M& model) {
    // Starts Flatten with an empty prefix and the output vector, then applies it to the model
    // under the label group, which collects one entry per leaf into out.
    std::vector<std::string> out;
    test::Flatten{"", &out}("group", model);
    return out;
}

// Fills a group with seed 1, assigns it into a new object, and compares every leaf. It then
// overwrites the source with seed 2 to show the copy shares no storage with it.
TEST(NFeReaderTotals, AssignCopiesEveryMemberAndSharesNothing) {
    // source is taken by value, so each call owns a separate object of the group's type, and
    // decltype gives copy that same type, freshly constructed.
    auto check = [](auto source) {
        test::Scribble{1}("group", source);
        decltype(source) copy;
        copy.Assign(source);
        EXPECT_EQ(AllLeaves(copy), AllLeaves(source));

        const auto copied = AllLeaves(copy);
        test::Scribble{2}("group", source);
        // This check proves the second scribble changed the source; without it, the equality below
        // could pass with both objects unchanged.
        EXPECT_NE(AllLeaves(source), copied);
        EXPECT_EQ(AllLeaves(copy), copied);
    };
    // The four group types covered: totals, transport, billing and the payment collection.
    check(TTotal{});
    check(TTransp{});
    check(TCobr{});
    check(TpagCollection{});
}

}  // namespace
}  // namespace quorbel
