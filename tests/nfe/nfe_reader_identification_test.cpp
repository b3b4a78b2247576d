// Reading of the identification and the parties: ide with its referenced
// documents, emit, avulsa, dest, retirada, entrega and autXML.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>

#include "core/errors.h"
#include "core/strconv.h"
#include "nfe/nfe.h"
#include "nfe/nfe_reader.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::ExpectMembers;
using test::U8;
using test::W;

// Returns LerXml's result so tests can assert the read succeeded; a conversion error is thrown out
// of here instead.
bool Read(TNFe& nfe, const Text& text) {
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(text);
    return reader.LerXml();
}

// EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT needs a void function; a file that
// won't open is recorded as a failure and an empty text is then read.
bool ReadFile(TNFe& nfe, const std::string& name) {
    std::ifstream file(test::DataPath(name), std::ios::binary);
    EXPECT_TRUE(file) << name;
    return Read(nfe, FromUtf8(std::string((std::istreambuf_iterator<char>(file)), {})));
}

// A document of the given version holding the given groups.
std::string Doc(const std::string& body, const std::string& versao = "4.00") {
    // Rows that reach older-layout fields such as dEmi and hSaiEnt pass "2.00" for versao.
    return "<NFe><infNFe Id=\"NFe41240398765432000110550020000004561876543210\" versao=\"" +
           versao + "\">" + body + "</infNFe></NFe>";
}

// Values that no document below writes, so that a member left alone shows.
void Preset(TNFe& nfe) {
    // hSaiEnt is set to a time only, which prints as 1899-12-30T09:00:00 in the layout-four
    // expectations.
    nfe.Ide.indPag = TIndicadorPagamento::ipOutras;
    nfe.Ide.hSaiEnt = EncodeTime(9, 0, 0, 0);
    nfe.Ide.idDest = TDestinoOperacao::doInterestadual;
    nfe.Ide.indFinal = TConsumidorFinal::cfConsumidorFinal;
    nfe.Ide.indPres = TPresencaComprador::pcInternet;
    // One NFref and one autXML entry are added so the tests can tell whether a read replaces,
    // empties or keeps each list.
    nfe.Ide.NFref.Add().refNFe = u"antes";
    nfe.Emit.xNome = u"antes";
    nfe.Emit.EnderEmit.cPais = 99;
    nfe.Emit.EnderEmit.xPais = u"antes";
    nfe.Avulsa.CNPJ = u"antes";
    nfe.Dest.xNome = u"antes";
    nfe.Dest.idEstrangeiro = u"antes";
    nfe.Dest.IE = u"antes";
    nfe.Dest.IM = u"antes";
    nfe.Dest.indIEDest = TindIEDest::inIsento;
    nfe.Dest.EnderDest.cPais = 99;
    nfe.Dest.EnderDest.xPais = u"antes";
    nfe.Retirada.xLgr = u"antes";
    nfe.Entrega.xLgr = u"antes";
    nfe.autXML.Add().CNPJCPF = u"antes";
}

// Preset runs first, so every expected value proves the reader wrote it, and a Preset value still
// shown (hSaiEnt) proves a member was skipped; each NFref entry holds one kind of reference and
// leaves the others at their defaults, cUF 0 and ECFModRefVazio.
TEST(NFeReaderIdentification, ReadsEveryGroupOfALayoutFourDocument) {
    TNFe nfe;
    Preset(nfe);
    ASSERT_TRUE(ReadFile(nfe, "nfe/ide_parties_v400.xml"));
    ExpectMembers(nfe,
                  {
                      {"Ide.cUF", "41"},
                      {"Ide.cNF", "87654321"},
                      {"Ide.natOp", "VENDA & REMESSA"},
                      {"Ide.indPag", "ipVista"},  // not in the layout: the fallback
                      {"Ide.modelo", "55"},       // not the referenced invoice's mod
                      {"Ide.serie", "2"},
                      {"Ide.nNF", "456"},
                      {"Ide.dEmi", "2024-03-15T23:40:05"},  // offsets dropped, not converted
                      {"Ide.dSaiEnt", "2024-03-16T08:00:00"},
                      {"Ide.hSaiEnt", "1899-12-30T09:00:00"},  // not read from 3.00 on
                      {"Ide.tpNF", "tnEntrada"},
                      {"Ide.idDest", "doExterior"},
                      {"Ide.cMunFG", "4106902"},
                      {"Ide.tpImp", "tiPaisagem"},
                      {"Ide.tpEmis", "teSVCAN"},
                      {"Ide.cDV", "0"},
                      {"Ide.tpAmb", "taProducao"},
                      {"Ide.finNFe", "fnDevolucao"},
                      {"Ide.indFinal", "cfConsumidorFinal"},
                      {"Ide.indPres", "pcOutros"},
                      {"Ide.procEmi", "peContribuinteAplicativoFisco"},
                      {"Ide.verProc", "ERP 7.2"},
                      {"Ide.dhCont", "2024-03-15T22:00:00"},
                      {"Ide.xJust", "Falha de comunicacao com a SEFAZ autorizadora"},

                      {"Ide.NFref[0].refNFe", "35240312345678000195550010000012341123456782"},
                      {"Ide.NFref[0].RefNF.cUF", "0"},
                      {"Ide.NFref[0].RefECF.modelo", "ECFModRefVazio"},
                      {"Ide.NFref[1].refNFe", ""},
                      {"Ide.NFref[1].RefNF.cUF", "35"},
                      {"Ide.NFref[1].RefNF.AAMM", "0312"},
                      {"Ide.NFref[1].RefNF.CNPJ", "12345678000195"},
                      {"Ide.NFref[1].RefNF.modelo", "1"},
                      {"Ide.NFref[1].RefNF.serie", "3"},
                      {"Ide.NFref[1].RefNF.nNF", "345"},
                      {"Ide.NFref[1].RefNFP.cUF", "0"},
                      {"Ide.NFref[1].RefECF.modelo", "ECFModRefVazio"},  // "01" is no coupon model
                      {"Ide.NFref[2].RefNF.cUF", "0"},
                      {"Ide.NFref[2].RefNFP.cUF", "43"},
                      {"Ide.NFref[2].RefNFP.AAMM", "2312"},
                      {"Ide.NFref[2].RefNFP.CNPJCPF", "12345678909"},
                      {"Ide.NFref[2].RefNFP.IE", "ISENTO"},
                      {"Ide.NFref[2].RefNFP.modelo", "4"},
                      {"Ide.NFref[2].RefNFP.serie", "0"},
                      {"Ide.NFref[2].RefNFP.nNF", "77"},
                      {"Ide.NFref[3].refCTe", "41240311222333000181570010000000011000000015"},
                      {"Ide.NFref[4].RefECF.modelo", "ECFModRef2D"},
                      {"Ide.NFref[4].RefECF.nECF", "001"},
                      {"Ide.NFref[4].RefECF.nCOO", "000123"},

                      {"Emit.CNPJCPF", "98765432100"},
                      {"Emit.xNome", "JOSÉ DA SILVA PRODUTOR"},
                      {"Emit.xFant", "SITIO BOA ESPERANÇA"},
                      {"Emit.IE", "9012345678"},
                      {"Emit.IEST", "123456789"},
                      {"Emit.IM", "556677"},
                      {"Emit.CNAE", "0111301"},
                      {"Emit.CRT", "crtSimplesNacional"},
                      {"Emit.EnderEmit.xLgr", "ESTRADA DO CAMPO"},
                      {"Emit.EnderEmit.nro", "S/N"},
                      {"Emit.EnderEmit.xCpl", "KM 12"},
                      {"Emit.EnderEmit.xBairro", "ZONA RURAL"},
                      {"Emit.EnderEmit.cMun", "4106902"},
                      {"Emit.EnderEmit.xMun", "CURITIBA"},
                      {"Emit.EnderEmit.UF", "PR"},
                      {"Emit.EnderEmit.CEP", "1001000"},  // a number: the leading zero goes
                      {"Emit.EnderEmit.cPais", "1058"},   // no country written: Brazil
                      {"Emit.EnderEmit.xPais", "BRASIL"},
                      {"Emit.EnderEmit.fone", "4133334444"},

                      {"Avulsa.CNPJ", "76416940000128"},
                      {"Avulsa.xOrgao", "SECRETARIA DA FAZENDA"},
                      {"Avulsa.matr", "4455"},
                      {"Avulsa.xAgente", "MARIA SOUZA"},
                      {"Avulsa.fone", "4132001000"},
                      {"Avulsa.UF", "PR"},
                      {"Avulsa.nDAR", "998877"},
                      {"Avulsa.dEmi", "2024-03-14"},
                      {"Avulsa.vDAR", "12.35"},
                      {"Avulsa.repEmi", "CURITIBA"},
                      {"Avulsa.dPag", "2024-03-15"},

                      {"Dest.CNPJCPF", ""},
                      {"Dest.idEstrangeiro", "AR-30123456"},
                      {"Dest.xNome", "IMPORTADORA DEL PLATA SA"},
                      {"Dest.indIEDest", "inNaoContribuinte"},
                      {"Dest.IE", ""},
                      {"Dest.ISUF", ""},
                      {"Dest.IM", "ABC123"},
                      {"Dest.Email", "compras@delplata.example"},
                      {"Dest.EnderDest.xLgr", "AVENIDA CORRIENTES"},
                      {"Dest.EnderDest.xCpl", ""},
                      {"Dest.EnderDest.cMun", "9999999"},
                      {"Dest.EnderDest.UF", "EX"},
                      {"Dest.EnderDest.cPais", "639"},
                      {"Dest.EnderDest.xPais", "ARGENTINA"},
                      {"Dest.EnderDest.fone", "541143210000"},

                      {"Retirada.CNPJCPF", "11222333000181"},
                      {"Retirada.xLgr", "RUA DO ARMAZEM"},
                      {"Retirada.nro", "50"},
                      {"Retirada.xCpl", "GALPAO 2"},
                      {"Retirada.xBairro", "PORTO"},
                      {"Retirada.cMun", "4118204"},
                      {"Retirada.xMun", "PARANAGUA"},
                      {"Retirada.UF", "PR"},
                      {"Entrega.CNPJCPF", "11144477735"},
                      {"Entrega.xLgr", "RUA DA ENTREGA"},
                      {"Entrega.xCpl", ""},
                      {"Entrega.xMun", "LONDRINA"},

                      {"autXML[0].CNPJCPF", "33444555000166"},
                      {"autXML[1].CNPJCPF", "22233344405"},
                      {"autXML[2].CNPJCPF", "44555666000177"},
                  });
    // Preset had already added one entry to each list, so the read replaces them: 5 and 3 rather
    // than 6 and 4.
    EXPECT_EQ(nfe.Ide.NFref.Count(), 5);
    EXPECT_EQ(nfe.autXML.Count(), 3);

    // A fully read document also checks Assign over every group, compared leaf by leaf.
    TNFe copy;
    copy.Assign(nfe);
    EXPECT_EQ(test::Leaves(copy), test::Leaves(nfe));
}

// Layout 2.00 file: dates come without a time and hSaiEnt is read as a separate time, while
// members that layout lacks keep their Preset values.
TEST(NFeReaderIdentification, LayoutTwoReadsDatesWithoutTimeAndSkipsLaterFields) {
    TNFe nfe;
    Preset(nfe);
    ASSERT_TRUE(ReadFile(nfe, "nfe/ide_parties_v200.xml"));
    ExpectMembers(nfe, {
                           {"Ide.cNF", "-2"},  // written as zeros
                           {"Ide.indPag", "ipPrazo"},
                           {"Ide.dEmi", "2011-03-10"},
                           {"Ide.dSaiEnt", "2011-03-11"},
                           {"Ide.hSaiEnt", "1899-12-30T14:30:15"},
                           {"Ide.idDest", "doInterestadual"},  // these three from 3.00 on only
                           {"Ide.indFinal", "cfConsumidorFinal"},
                           {"Ide.indPres", "pcInternet"},
                           {"Ide.verProc", "2.0.1"},
                           {"Ide.dhCont", ""},
                           {"Emit.CNPJCPF", "12345678000195"},
                           {"Emit.CRT", "crtRegimeNormal"},
                           {"Emit.EnderEmit.CEP", "1305000"},
                           {"Emit.EnderEmit.xPais", "Brasil"},
                           {"Avulsa.CNPJ", "antes"},  // absent groups are left alone
                           {"Dest.CNPJCPF", "11222333000181"},
                           {"Dest.idEstrangeiro", "antes"},  // these three from 3.00 on only
                           {"Dest.indIEDest", "inIsento"},
                           {"Dest.IM", "antes"},
                           {"Dest.xNome", "LOJA DO BAIRRO ME"},
                           {"Dest.IE", "244555666777"},
                           {"Dest.ISUF", "123456789"},
                           {"Dest.Email", "loja@bairro.example"},
                           {"Dest.EnderDest.cPais", "1058"},  // written 0
                           {"Dest.EnderDest.xPais", "BRASIL"},
                           {"Retirada.xLgr", "antes"},
                           {"Entrega.xLgr", "antes"},
                       });
    // Preset's NFref entry is dropped because an ide is read; with no ide at all, the next test
    // shows the entry kept.
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0) << "an ide without NFref empties the list";
    EXPECT_EQ(nfe.autXML.Count(), 0) << "no autXML empties the list";
}

// Only infAdic is present, so ide, emit, avulsa, dest, retirada and entrega keep their Preset
// values, NFref included; two members change anyway, Dest.indIEDest becoming inNaoContribuinte and
// the autXML list being emptied.
TEST(NFeReaderIdentification, AbsentGroupsKeepTheirMembersButTheRecipientIsNoTaxpayer) {
    TNFe nfe;
    Preset(nfe);
    ASSERT_TRUE(Read(nfe, W(Doc("<infAdic><infCpl>nada</infCpl></infAdic>"))));
    ExpectMembers(nfe, {
                           {"Ide.indPag", "ipOutras"},
                           {"Ide.NFref[0].refNFe", "antes"},
                           {"Emit.xNome", "antes"},
                           {"Emit.EnderEmit.cPais", "99"},
                           {"Avulsa.CNPJ", "antes"},
                           {"Dest.xNome", "antes"},
                           {"Dest.indIEDest", "inNaoContribuinte"},
                           {"Dest.EnderDest.xPais", "antes"},
                           {"Retirada.xLgr", "antes"},
                           {"Entrega.xLgr", "antes"},
                       });
    EXPECT_EQ(nfe.autXML.Count(), 0);

    // A dest without indIEDest gets the conversion's fallback instead.
    ASSERT_TRUE(Read(nfe, W(Doc("<dest><xNome>B</xNome></dest>"))));
    // The same nfe is read again without a reset, so members neither read touches still hold
    // Preset values.
    EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inContribuinte);
    EXPECT_EQ(U8(nfe.Dest.EnderDest.xPais), "antes") << "no enderDest: the address is left alone";
}

// cNF must read as a number above zero: leading zeros go (00012345 gives 12345), and absent,
// empty, zero, non-numeric or too-large text gives -2.
TEST(NFeReaderIdentification, CNFWithoutAUsableNumberIsMinusTwo) {
    struct Row {
        const char* why;
        std::string ide;
        std::int32_t cNF;
    } rows[] = {
        {"a code", "<cNF>00012345</cNF>", 12345},
        {"absent", "", -2},
        {"empty", "<cNF></cNF>", -2},
        {"zero", "<cNF>0</cNF>", -2},
        {"no digits", "<cNF>ABC</cNF>", -2},
        {"beyond 2147483647", "<cNF>99999999999</cNF>", -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // Only cUF and the row's cNF are in ide; a fresh TNFe per row keeps one row's values out
        // of the next.
        ASSERT_TRUE(Read(nfe, W(Doc("<ide><cUF>35</cUF>" + row.ide + "</ide>"))));
        EXPECT_EQ(nfe.Ide.cNF, row.cNF);
    }
}

// The first NFref holds a whitespace-only refNF beside a refNFP carrying only cUF, the second an
// escaped refNFe; the ide's mod 55 must not reach the refNFP's modelo.
TEST(NFeReaderIdentification, ReferencesReadOnlyWhatTheirElementHolds) {
    TNFe nfe;
    ASSERT_TRUE(Read(nfe, W(Doc("<ide><mod>55</mod>"
                                "<NFref><refNF> </refNF><refNFP><cUF>43</cUF></refNFP></NFref>"
                                "<NFref><refNFe>A&amp;B</refNFe></NFref>"
                                "</ide>"))));
    ExpectMembers(nfe,
                  {
                      {"Ide.NFref[0].RefNF.cUF", "0"},  // refNF of blanks: its record is left alone
                      {"Ide.NFref[0].RefNFP.cUF", "43"},
                      {"Ide.NFref[0].RefNFP.modelo", "0"},  // no mod: the decimal text of 0
                      {"Ide.NFref[1].refNFe", "A&amp;B"},   // kept exactly as written
                  });
    // Only the two written NFref entries, none extra for the blank refNF.
    EXPECT_EQ(nfe.Ide.NFref.Count(), 2);
}

// Each row breaks one date or time, and the read must throw EConvertError with the quoted message
// after cUF is stored; the layout 2.00 dEmi row's message quotes '10/0', the first four characters
// of the value.
TEST(NFeReaderIdentification, MalformedDateEndsTheReadingKeepingWhatWasRead) {
    const std::string ide = "<ide><cUF>35</cUF>";
    struct Row {
        const char* why;
        std::string text;
        std::string message;
    } rows[] = {
        {"a dhEmi holding only a date", Doc(ide + "<dhEmi>2024-03-15</dhEmi></ide>"),
         "'' is not a valid integer value"},
        {"a dhSaiEnt on a day the month lacks",
         Doc(ide + "<dhSaiEnt>2024-02-30T10:00:00-03:00</dhSaiEnt></ide>"),
         "Invalid argument to date encode"},
        {"a layout 2.00 dEmi written day first", Doc(ide + "<dEmi>10/03/2011</dEmi></ide>", "2.00"),
         "'10/0' is not a valid integer value"},
        {"a layout 2.00 hSaiEnt past midnight",
         Doc(ide + "<hSaiEnt>25:00:00</hSaiEnt></ide>", "2.00"), "Invalid argument to time encode"},
        {"a dhCont with letters", Doc(ide + "<dhCont>2024-03-15Txx:00:00</dhCont></ide>"),
         "'xx' is not a valid integer value"},
        {"an avulsa dPag out of the calendar",
         Doc(ide + "</ide><emit><xNome>E</xNome></emit>"
                   "<avulsa><dEmi>2024-03-14</dEmi><dPag>2024-13-01</dPag></avulsa>"),
         "Invalid argument to date encode"},
    };
    // Preset gives each row known values, so cUF 35 and dest's "antes" show how far the read got.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        Preset(nfe);
        const std::type_info* type = nullptr;
        // The dest text follows the whole Doc, after </NFe>; ErrorOf also reports the thrown type
        // through type.
        EXPECT_EQ(ErrorOf([&] { Read(nfe, W(row.text + "<dest><xNome>D</xNome></dest>")); }, &type),
                  row.message);
        ASSERT_NE(type, nullptr);
        // typeid equality demands exactly EConvertError; a class derived from it would not match.
        EXPECT_TRUE(*type == typeid(EConvertError));
        EXPECT_EQ(nfe.Ide.cUF, 35) << "read before the date";
        EXPECT_EQ(U8(nfe.Dest.xNome), "antes") << "dest comes after: not read";
    }
}

}  // namespace
}  // namespace quorbel
