#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "nfe/nfe_reader.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::Leaves;

// Reads a fixture of tests/data/nfe into nfe.
void ReadFixture(TNFe& nfe, const std::string& name) {
    std::ifstream file(test::DataPath("nfe/" + name), std::ios::binary);
    ASSERT_TRUE(file) << name;
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(FromUtf8(std::string(std::istreambuf_iterator<char>(file), {})));
    ASSERT_TRUE(reader.LerXml());
}

TEST(NFeReaderTaxes, EveryIcmsVariantThroughTheWrapper) {
    TNFe nfe;
    ReadFixture(nfe, "icms_variants.xml");
    ASSERT_EQ(nfe.Det.Count(), 12);
    test::ExpectMembers(
        nfe, {
                 // ICMS00: the normal regime, no CSOSN.
                 {"Det[0].Imposto.vTotTrib", "12.34"},
                 {"Det[0].Imposto.ICMS.orig", "oeNacional"},
                 {"Det[0].Imposto.ICMS.CST", "cst00"},
                 {"Det[0].Imposto.ICMS.CSOSN", "csosnVazio"},
                 {"Det[0].Imposto.ICMS.modBC", "dbiValorOperacao"},
                 {"Det[0].Imposto.ICMS.vBC", "100"},
                 {"Det[0].Imposto.ICMS.pICMS", "18"},
                 {"Det[0].Imposto.ICMS.vICMS", "18"},
                 {"Det[0].Imposto.ICMS.pFCP", "2"},
                 {"Det[0].Imposto.ICMS.vFCP", "2"},
                 {"Det[0].Imposto.ICMS.modBCST", "dbisPrecoTabelado"},
                 // ICMS10 without UFST keeps cst10; its ST fields.
                 {"Det[1].Imposto.vTotTrib", "0"},
                 {"Det[1].Imposto.ICMS.orig", "oeEstrangeiraImportacaoDireta"},
                 {"Det[1].Imposto.ICMS.CST", "cst10"},
                 {"Det[1].Imposto.ICMS.modBC", "dbiMargemValorAgregado"},
                 {"Det[1].Imposto.ICMS.vBCFCP", "50"},
                 {"Det[1].Imposto.ICMS.modBCST", "dbisMargemValorAgregado"},
                 {"Det[1].Imposto.ICMS.pMVAST", "40"},
                 {"Det[1].Imposto.ICMS.pRedBCST", "10"},
                 {"Det[1].Imposto.ICMS.vBCST", "63"},
                 {"Det[1].Imposto.ICMS.pICMSST", "18"},
                 {"Det[1].Imposto.ICMS.vICMSST", "5.34"},
                 {"Det[1].Imposto.ICMS.vBCFCPST", "63"},
                 {"Det[1].Imposto.ICMS.pFCPST", "1.5"},
                 {"Det[1].Imposto.ICMS.vFCPST", "0.95"},
                 {"Det[1].Imposto.ICMS.UFST", ""},
                 // ICMSPart: CST 10 or 90 with UFST becomes the sharing form.
                 {"Det[2].Imposto.ICMS.CST", "cstPart10"},
                 {"Det[2].Imposto.ICMS.UFST", "SP"},
                 {"Det[2].Imposto.ICMS.pBCOp", "60"},
                 {"Det[2].Imposto.ICMS.modBCST", "dbisPauta"},
                 {"Det[3].Imposto.ICMS.CST", "cstPart90"},
                 {"Det[3].Imposto.ICMS.pBCOp", "100"},
                 // ICMS90 without UFST keeps cst90; exemption after the gap of its table.
                 {"Det[4].Imposto.ICMS.CST", "cst90"},
                 {"Det[4].Imposto.ICMS.orig", "oeEstrangeiraAdquiridaBrasil"},
                 {"Det[4].Imposto.ICMS.vICMSDeson", "3"},
                 {"Det[4].Imposto.ICMS.motDesICMS", "mdiOlimpiadaRio2016"},
                 // ICMSST: CST 41 with an ST amount withheld or for the destination.
                 {"Det[5].Imposto.ICMS.CST", "cstRep41"},
                 {"Det[5].Imposto.ICMS.vBCSTRet", "100"},
                 {"Det[5].Imposto.ICMS.vICMSSTRet", "18"},
                 {"Det[6].Imposto.ICMS.CST", "cstRep41"},
                 {"Det[6].Imposto.ICMS.vICMSSTDest", "7"},
                 {"Det[7].Imposto.ICMS.CST", "cst41"},
                 {"Det[8].Imposto.ICMS.CST", "cst60"},
                 {"Det[8].Imposto.ICMS.vBCSTDest", "90"},
                 {"Det[8].Imposto.ICMS.vICMSSTDest", "10.8"},
                 // ICMS51: deferral, pDif with four decimals.
                 {"Det[9].Imposto.ICMS.CST", "cst51"},
                 {"Det[9].Imposto.ICMS.pRedBC", "10"},
                 {"Det[9].Imposto.ICMS.vICMSOp", "16.2"},
                 {"Det[9].Imposto.ICMS.pDif", "33.3333"},
                 {"Det[9].Imposto.ICMS.vICMSDif", "5.4"},
                 {"Det[9].Imposto.ICMS.vICMS", "10.8"},
                 // Simplified regime: no CST tag gives cst00.
                 {"Det[10].Imposto.ICMS.CST", "cst00"},
                 {"Det[10].Imposto.ICMS.CSOSN", "csosn102"},
                 {"Det[10].Imposto.ICMS.vBC", "0"},
                 {"Det[11].Imposto.ICMS.CST", "cst00"},
                 {"Det[11].Imposto.ICMS.CSOSN", "csosn900"},
                 {"Det[11].Imposto.ICMS.orig", "oeNacionalConteudoImportacaoInferiorIgual40"},
                 {"Det[11].Imposto.ICMS.vBC", "40"},
                 {"Det[11].Imposto.ICMS.pCredSN", "1.25"},
                 {"Det[11].Imposto.ICMS.vCredICMSSN", "0.5"},
                 {"Det[11].Imposto.ICMS.pST", "18"},
                 {"Det[11].Imposto.ICMS.vBCSTRet", "10"},
                 {"Det[11].Imposto.ICMS.vICMSSTRet", "1.8"},
                 {"Det[11].Imposto.ICMS.vBCFCPSTRet", "10"},
                 {"Det[11].Imposto.ICMS.pFCPSTRet", "2"},
                 {"Det[11].Imposto.ICMS.vFCPSTRet", "0.2"},
                 // The sharing with the destination state beside the ICMS.
                 {"Det[11].Imposto.ICMSUFDest.vBCUFDest", "40"},
                 {"Det[11].Imposto.ICMSUFDest.vBCFCPUFDest", "40"},
                 {"Det[11].Imposto.ICMSUFDest.pFCPUFDest", "2"},
                 {"Det[11].Imposto.ICMSUFDest.pICMSUFDest", "18"},
                 {"Det[11].Imposto.ICMSUFDest.pICMSInter", "7"},
                 {"Det[11].Imposto.ICMSUFDest.pICMSInterPart", "100"},
                 {"Det[11].Imposto.ICMSUFDest.vFCPUFDest", "0.8"},
                 {"Det[11].Imposto.ICMSUFDest.vICMSUFDest", "4.4"},
                 {"Det[11].Imposto.ICMSUFDest.vICMSUFRemet", "0"},
                 {"Det[10].Imposto.ICMSUFDest.vICMSUFDest", "0"},
             });
}

// An item without imposto has no taxes, even when it has no prod either and
// the reader still holds the previous item's tax groups.
TEST(NFeReaderTaxes, ItemReadsTaxesOnlyFromItsOwnImposto) {
    TNFe nfe;
    ReadFixture(nfe, "items_without_own_taxes.xml");
    ASSERT_EQ(nfe.Det.Count(), 3);
    test::ExpectMembers(nfe, {
                                 {"Det[0].Imposto.vTotTrib", "9.99"},
                                 {"Det[0].Imposto.ICMS.CST", "cst20"},
                                 {"Det[0].Imposto.ICMS.vICMS", "9"},
                                 {"Det[0].Imposto.ICMSUFDest.vICMSUFDest", "1"},
                                 {"Det[1].infAdProd", "item without prod and without imposto"},
                                 {"Det[2].Prod.cProd", "UNTAXED"},
                             });
    const TImposto untouched;
    for (int i : {1, 2}) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(Leaves(nfe.Det.Items(i).Imposto), Leaves(untouched));
    }
}

TEST(NFeReaderTaxes, MalformedReferenceInATextFieldEndsTheLoad) {
    TNFe nfe;
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(test::W(
        "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><det nItem=\"1\"><imposto><ICMS><ICMSPart>"
        "<CST>10</CST><UFST>S&#xZP;</UFST></ICMSPart></ICMS></imposto></det><total/></infNFe></NFe>"));
    EXPECT_EQ(ErrorOf([&] { reader.LerXml(); }), "'$ZP' is not a valid integer value");
}

}  // namespace
}  // namespace quorbel
