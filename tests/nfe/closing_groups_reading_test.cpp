// Additional information, export, purchase, sugar cane, supplementary data,
// signature and protocol: the groups read after the totals.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "nfe/nfe.h"
#include "nfe/nfe_reader.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::ExpectMembers;
using test::U8;
using test::W;

// Id of every inline document built by Doc; the fixture test also expects the signature URI to be
// this text behind a '#', so the fixture's infNFe must carry the same Id.
constexpr const char* kId = "NFe35240312345678000195550010000012341123456782";

// Wraps body in an infNFe of version 4.00 carrying kId and puts after between </infNFe> and
// </NFe>, where the rows below place infNFeSupl and Signature; for example Doc("",
// "<infNFeSupl>…</infNFeSupl>") gives <NFe><infNFe …></infNFe><infNFeSupl>…</infNFeSupl></NFe>.
std::string Doc(const std::string& body, const std::string& after = "") {
    return std::string("<NFe><infNFe Id=\"") + kId + "\" versao=\"4.00\">" + body + "</infNFe>" +
           after + "</NFe>";
}

// Converts the UTF-8 text with W before loading it into the reader's Leitor; the result of LerXml
// is dropped, so a failed read shows only as a thrown error or as members left unset.
void Read(TNFe& nfe, const std::string& utf8) {
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(W(utf8));
    reader.LerXml();
}

// Reads the named fixture in binary mode so its UTF-8 bytes reach Read unchanged; a file that
// fails to open gives an empty string rather than a failure here.
std::string Fixture(const std::string& name) {
    std::ifstream file(test::DataPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Reads one processed, signed fixture and checks every closing group by member path; the expected
// values pin the reader's conversions, such as an unlisted procRef code landing on ipSEFAZ and
// amounts expected without trailing zeros ("2.5", "487.5").
TEST(ClosingGroupsReading, SignedProcessedDocument) {
    TNFe nfe;
    Read(nfe, Fixture("nfe/nfeproc_signed_protocol_and_closing_groups.xml"));
    ExpectMembers(
        nfe, {
                 {"InfAdic.infAdFisco", "Ref. regime especial 123/2024"},
                 {"InfAdic.infCpl", "Entrega & montagem inclusas"},
                 {"InfAdic.obsCont[0].xCampo", "Pedido"},
                 {"InfAdic.obsCont[0].xTexto", "PED-7731"},
                 {"InfAdic.obsCont[1].xCampo", "Vendedor"},  // single quotes
                 {"InfAdic.obsCont[1].xTexto", "João"},
                 {"InfAdic.obsFisco[0].xCampo", "Lei"},
                 {"InfAdic.obsFisco[0].xTexto", "Isenção art. 4º"},
                 {"InfAdic.procRef[0].nProc", "0001234-56.2024"},
                 {"InfAdic.procRef[0].indProc", "ipOutros"},
                 {"InfAdic.procRef[1].indProc", "ipSEFAZ"},  // "4" is unlisted
                 {"exporta.UFembarq", ""},
                 {"exporta.xLocEmbarq", ""},
                 {"exporta.UFSaidaPais", "SP"},
                 {"exporta.xLocExporta", "Porto de Santos"},
                 {"exporta.xLocDespacho", "Recinto 7"},
                 {"compra.xNEmp", "2024NE000123"},
                 {"compra.xPed", "PC-55"},
                 {"compra.xCont", "CT-9/2024"},
                 {"cana.safra", "2023/2024"},
                 {"cana.ref", "03/2024"},
                 {"cana.fordia[0].dia", "1"},
                 {"cana.fordia[0].qtde", "1.2346"},
                 {"cana.fordia[1].dia", "2"},
                 {"cana.fordia[2].dia", "31"},
                 {"cana.qTotMes", "24.73456789"},
                 {"cana.qTotGer", "1025.23456789"},
                 {"cana.deduc[1].xDed", "Taxa"},
                 {"cana.deduc[1].vDed", "2.5"},
                 {"cana.vLiqFor", "487.5"},
                 {"infNFeSupl.qrCode", "https://www.fazenda.sp.gov.br/nfce/qrcode?p=3524&tp=1"},
                 {"infNFeSupl.urlChave", "https://www.fazenda.sp.gov.br/nfce/consulta"},
                 {"signature.URI", std::string("#") + kId},
                 {"signature.DigestValue", "DOCDIGEST="},
                 {"signature.SignatureValue", "DOCSIGNATURE=="},
                 {"signature.X509Certificate", "DOCCERT"},
                 {"procNFe.tpAmb", "taHomologacao"},
                 {"procNFe.verAplic", "SP_NFE_PL009_V4"},
                 {"procNFe.chNFe", "35240312345678000195550010000012341123456782"},
                 {"procNFe.dhRecbto", "2024-03-15T10:31:07"},  // the offset is dropped
                 {"procNFe.nProt", "135240000012345"},
                 {"procNFe.digVal", "DOCDIGEST="},
                 {"procNFe.cStat", "100"},
                 {"procNFe.xMotivo", "Autorizado o uso da NF-e"},
                 {"procNFe.XML_prot", ""},
             });
    // The paths above name only the entries they check, so these counts make sure the fixture
    // yields one obsFisco and three forDia entries, no more.
    EXPECT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(nfe.cana.fordia.Count(), 3);
}

// Each row reads a fresh TNFe, so any member a row doesn't write is at its default, and each row
// checks only the paths in its own expected list.
TEST(ClosingGroupsReading, EdgeCasesOfTheGroups) {
    // A signature whose elements all carry the ds: prefix; the rows expect its Reference URI to be
    // read while DigestValue, SignatureValue and X509Certificate stay empty.
    const std::string prefixedSignature =
        "<ds:Signature><ds:SignedInfo><ds:Reference "
        "URI=\"#NFe1\"><ds:DigestValue>D</ds:DigestValue>"
        "</ds:Reference></ds:SignedInfo><ds:SignatureValue>S</ds:SignatureValue></ds:Signature>";
    // A protocol carrying its own Signature with values no document uses, so the fourth row can
    // show none of them copied into nfe.signature while infProt's cStat still reaches procNFe.
    const std::string signedProtocol =
        "<protNFe><infProt><cStat>100</cStat></infProt><Signature><SignedInfo>"
        "<Reference URI=\"#ID1\"><DigestValue>PROT</DigestValue></Reference></SignedInfo>"
        "<SignatureValue>PROTSIG</SignatureValue><X509Certificate>PROTCERT</X509Certificate>"
        "</Signature></protNFe>";
    // why labels the trace of each row's failures; expected is handed whole to ExpectMembers.
    struct Row {
        const char* why;
        std::string text;
        std::vector<test::MemberValue> expected;
    } rows[] = {
        {"an older export group fills the older two fields only",
         Doc("<exporta><UFEmbarq>PR</UFEmbarq><xLocEmbarq>Paranaguá</xLocEmbarq></exporta>"),
         {{"exporta.UFembarq", "PR"},
          {"exporta.xLocEmbarq", "Paranaguá"},
          {"exporta.UFSaidaPais", ""},
          {"exporta.xLocDespacho", ""}}},
        {"a QR code without CDATA is stored as read",
         Doc("", "<infNFeSupl><qrCode>http://q?a=1&amp;b=2</qrCode></infNFeSupl>"),
         {{"infNFeSupl.qrCode", "http://q?a=1&b=2"}, {"infNFeSupl.urlChave", ""}}},
        {"prefixed signature elements leave the three texts empty, the URI read",
         Doc("", prefixedSignature),
         {{"signature.URI", "#NFe1"},
          {"signature.DigestValue", ""},
          {"signature.SignatureValue", ""},
          {"signature.X509Certificate", ""}}},
        {"a signed protocol lends nothing to a document signed with prefixes",
         "<nfeProc>" + Doc("", prefixedSignature) + signedProtocol + "</nfeProc>",
         {{"signature.URI", "#NFe1"},
          {"signature.DigestValue", ""},
          {"signature.SignatureValue", ""},
          {"signature.X509Certificate", ""},
          {"procNFe.cStat", "100"}}},
        {"an unsigned bare document: empty signature, protocol untouched",
         Doc(""),
         {{"signature.URI", ""},
          {"signature.DigestValue", ""},
          {"procNFe.nProt", ""},
          {"procNFe.cStat", "0"}}},
        {"an infAdic with only infCpl leaves the collections empty",
         Doc("<infAdic><infCpl>Obs</infCpl></infAdic>"),
         {{"InfAdic.infCpl", "Obs"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        Read(nfe, row.text);
        ExpectMembers(nfe, row.expected);
        // No row writes obsCont or procRef, so both lists must stay empty in every row, including
        // the infAdic that holds only infCpl.
        EXPECT_EQ(nfe.InfAdic.obsCont.Count() + nfe.InfAdic.procRef.Count(), 0);
    }
}

// An entry added before reading survives a document without infAdic: the reader leaves the absent
// group's collections as they were instead of clearing them.
TEST(ClosingGroupsReading, AbsentInfAdicKeepsItsCollections) {
    TNFe nfe;
    nfe.InfAdic.obsCont.Add().xTexto = u"antes";
    Read(nfe, Doc(""));
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(U8(nfe.InfAdic.obsCont.Items(0).xTexto), "antes");
}

// Each row holds a value the strict conversions reject, and the read must end with exactly the
// quoted message: a forDia whose dia attribute is missing or not an integer, or a dhRecbto on a
// day February lacks.
TEST(ClosingGroupsReading, StrictDayAndDateEndTheLoad) {
    struct Row {
        const char* why;
        std::string text;
        std::string message;
    } rows[] = {
        {"a day without its dia attribute", Doc("<cana><forDia><qtde>1</qtde></forDia></cana>"),
         "'' is not a valid integer value"},
        {"a day that is not a number",
         Doc("<cana><forDia dia=\"1o\"><qtde>1</qtde></forDia></cana>"),
         "'1o' is not a valid integer value"},
        {"a receipt date that is no date",
         Doc("", "<protNFe><infProt><dhRecbto>2024-02-30T10:00:00</dhRecbto></infProt></protNFe>"),
         "Invalid argument to date encode"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // ErrorOf runs the read and yields the message of what it throws, compared verbatim with
        // the row.
        EXPECT_EQ(ErrorOf([&] { Read(nfe, row.text); }), row.message);
    }
}

// Copies each closing group separately with Assign, then changes the source, to show the copies
// share no items with it.
TEST(ClosingGroupsReading, AssignCopiesEveryGroupDeeply) {
    TNFe source;
    Read(source, Fixture("nfe/nfeproc_signed_protocol_and_closing_groups.xml"));
    TNFe copy;
    copy.InfAdic.Assign(source.InfAdic);
    copy.exporta.Assign(source.exporta);
    copy.compra.Assign(source.compra);
    copy.cana.Assign(source.cana);
    copy.infNFeSupl.Assign(source.infNFeSupl);
    copy.signature.Assign(source.signature);
    copy.procNFe.Assign(source.procNFe);
    // Were the collections shared, the copy would see dia 9 and no obsCont entries; it must keep
    // dia 1 and the fixture's two entries.
    source.cana.fordia.Items(0).dia = 9;
    source.InfAdic.obsCont.Clear();
    EXPECT_EQ(copy.cana.fordia.Items(0).dia, 1);
    EXPECT_EQ(copy.InfAdic.obsCont.Count(), 2);
    // Leaves flattens a group into comparable text, so equal results mean every protocol and
    // signature member was copied.
    EXPECT_EQ(test::Leaves(copy.procNFe), test::Leaves(source.procNFe));
    EXPECT_EQ(test::Leaves(copy.signature), test::Leaves(source.signature));

    // Clear resets the signature: URI and certificate joined must give an empty text.
    copy.signature.Clear();
    EXPECT_EQ(U8(copy.signature.URI + copy.signature.X509Certificate), "");
}

}  // namespace
}  // namespace quorbel
