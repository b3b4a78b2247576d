/*
 * Checks how TNFeR fills each item's tax groups: the ICMS forms and the destination-state share,
 * IPI, II, PIS and COFINS with their ST groups, ISSQN, and the returned-tax fields beside imposto.
 * Fixture files go through ReadFixture, and inline documents through test::W, into the reader's
 * Leitor before LerXml runs. Results are checked as text per member path with test::ExpectMembers.
 * Leaves flattens a TImposto into comparable values, which is how the tests show that an item
 * stayed untouched and that a copy shares nothing with its source.
 */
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
    // Binary mode keeps the fixture's bytes as stored, so line endings are not translated before
    // FromUtf8 decodes them.
    std::ifstream file(test::DataPath("nfe/" + name), std::ios::binary);
    // An ASSERT inside a void helper only returns from the helper, and the calling test goes on;
    // that is why each test then asserts Det.Count before indexing items.
    ASSERT_TRUE(file) << name;
    TNFeR reader(nfe);
    // The istreambuf_iterator pair, with {} as end, reads the whole file into one string, which
    // FromUtf8 turns into the reader's text type.
    reader.Leitor().SetArquivo(FromUtf8(std::string(std::istreambuf_iterator<char>(file), {})));
    ASSERT_TRUE(reader.LerXml());
}

// The fixture holds twelve items, one for each ICMS case in the comments below, in that order.
TEST(NFeReaderTaxes, EveryIcmsVariantThroughTheWrapper) {
    TNFe nfe;
    ReadFixture(nfe, "icms_variants.xml");
    // Stops the test before any Det[i] path is looked up beyond the items actually read.
    ASSERT_EQ(nfe.Det.Count(), 12);
    // Each pair is a member path and its expected text; enumerations compare by enumerator name,
    // so an absent CSOSN shows as csosnVazio and an absent UFST as the empty string.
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
    // Item 1 carries full tax groups, and items 2 and 3 carry none of their own, so any value left
    // over from item 1 would show up in them.
    TNFe nfe;
    ReadFixture(nfe, "items_without_own_taxes.xml");
    ASSERT_EQ(nfe.Det.Count(), 3);
    // Only item 1's values and the text fields that tell items 2 and 3 apart are listed; their
    // taxes are checked against a fresh TImposto below.
    test::ExpectMembers(nfe, {
                                 {"Det[0].Imposto.vTotTrib", "9.99"},
                                 {"Det[0].Imposto.ICMS.CST", "cst20"},
                                 {"Det[0].Imposto.ICMS.vICMS", "9"},
                                 {"Det[0].Imposto.ICMSUFDest.vICMSUFDest", "1"},
                                 {"Det[1].infAdProd", "item without prod and without imposto"},
                                 {"Det[2].Prod.cProd", "UNTAXED"},
                             });
    // A default-constructed TImposto is the baseline: an item read without imposto must match it
    // leaf for leaf, with no cst20 or vTotTrib carried over from item 1.
    const TImposto untouched;
    for (int i : {1, 2}) {
        // Labels each failure with the 1-based item number, so index 1 reports as item 2.
        SCOPED_TRACE("item " + std::to_string(i + 1));
        EXPECT_EQ(Leaves(nfe.Det.Items(i).Imposto), Leaves(untouched));
    }
}

// A character reference the reader cannot convert makes LerXml throw rather than return false, and
// the load stops there.
TEST(NFeReaderTaxes, MalformedReferenceInATextFieldEndsTheLoad) {
    TNFe nfe;
    TNFeR reader(nfe);
    // The UFST text holds a hexadecimal reference whose digits are not hexadecimal; the expected
    // message shows the x becoming a $ prefix before the integer conversion.
    reader.Leitor().SetArquivo(test::W(
        "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><det nItem=\"1\"><imposto><ICMS><ICMSPart>"
        "<CST>10</CST><UFST>S&#xZP;</UFST></ICMSPart></ICMS></imposto></det><total/></infNFe></"
        "NFe>"));
    // ErrorOf runs the lambda and returns the message of the exception it catches, so LerXml's
    // bool result is never looked at here.
    EXPECT_EQ(ErrorOf([&] { reader.LerXml(); }), "'$ZP' is not a valid integer value");
}

// The four items cover taxed IPI with II, PIS, COFINS and their ST forms; untaxed IPI with PIS by
// quantity; a service item with ISSQN; and the returned-tax fields on an item without imposto.
TEST(NFeReaderTaxes, IpiImportPisCofinsServiceTaxAndReturnedTax) {
    TNFe nfe;
    ReadFixture(nfe, "ipi_ii_pis_cofins_issqn.xml");
    // Four items are needed before Det[3] and the HasISSQN loop can index safely.
    ASSERT_EQ(nfe.Det.Count(), 4);
    test::ExpectMembers(nfe,
                        {
                            // Taxed IPI: its CST and amounts replace the preset.
                            {"Det[0].Imposto.vTotTrib", "31.5"},
                            {"Det[0].Imposto.IPI.clEnq", "CL1"},
                            {"Det[0].Imposto.IPI.CNPJProd", "11222333000181"},
                            {"Det[0].Imposto.IPI.cSelo", "SELO-1"},
                            {"Det[0].Imposto.IPI.qSelo", "12"},
                            {"Det[0].Imposto.IPI.cEnq", "999"},
                            {"Det[0].Imposto.IPI.CST", "ipi50"},
                            {"Det[0].Imposto.IPI.vBC", "200"},
                            {"Det[0].Imposto.IPI.pIPI", "10"},
                            {"Det[0].Imposto.IPI.vIPI", "20"},
                            {"Det[0].Imposto.II.vBc", "150"},
                            {"Det[0].Imposto.II.vDespAdu", "5"},
                            {"Det[0].Imposto.II.vII", "15"},
                            {"Det[0].Imposto.II.vIOF", "1.5"},
                            {"Det[0].Imposto.PIS.CST", "pis01"},
                            {"Det[0].Imposto.PIS.vBC", "200"},
                            {"Det[0].Imposto.PIS.pPIS", "1.65"},
                            {"Det[0].Imposto.PIS.vPIS", "3.3"},
                            // PISST is not taken for PIS, nor COFINSST for COFINS.
                            {"Det[0].Imposto.PISST.vBc", "0"},
                            {"Det[0].Imposto.PISST.qBCProd", "10"},
                            {"Det[0].Imposto.PISST.vAliqProd", "0.1234"},
                            {"Det[0].Imposto.PISST.vPIS", "1.23"},
                            {"Det[0].Imposto.COFINS.CST", "cof02"},
                            {"Det[0].Imposto.COFINS.pCOFINS", "7.6"},
                            {"Det[0].Imposto.COFINS.vCOFINS", "15.2"},
                            {"Det[0].Imposto.COFINSST.vBC", "100"},
                            {"Det[0].Imposto.COFINSST.pCOFINS", "3"},
                            {"Det[0].Imposto.COFINSST.vCOFINS", "3"},
                            {"Det[0].pDevol", "0"},
                            {"Det[0].vIPIDevol", "0"},
                            // Untaxed IPI; PIS by quantity leaves the base and rate at 0.
                            {"Det[1].Imposto.IPI.CST", "ipi52"},
                            {"Det[1].Imposto.IPI.cEnq", "301"},
                            {"Det[1].Imposto.IPI.vIPI", "0"},
                            {"Det[1].Imposto.PIS.CST", "pis03"},
                            {"Det[1].Imposto.PIS.vBC", "0"},
                            {"Det[1].Imposto.PIS.pPIS", "0"},
                            {"Det[1].Imposto.PIS.qBCProd", "25.5"},
                            {"Det[1].Imposto.PIS.vAliqProd", "0.8765"},
                            {"Det[1].Imposto.PIS.vPIS", "22.35"},
                            {"Det[1].Imposto.COFINS.CST", "cof06"},
                            {"Det[1].pDevol", "50"},
                            {"Det[1].vIPIDevol", "10"},
                            // IPI with neither sub-group keeps the preset of an outgoing document.
                            {"Det[2].Imposto.IPI.CST", "ipi53"},
                            {"Det[2].Imposto.ISSQN.vBC", "300"},
                            {"Det[2].Imposto.ISSQN.vAliq", "5"},
                            {"Det[2].Imposto.ISSQN.vISSQN", "15"},
                            {"Det[2].Imposto.ISSQN.cMunFG", "3550308"},
                            {"Det[2].Imposto.ISSQN.cListServ", "14.01"},
                            {"Det[2].Imposto.ISSQN.cSitTrib", "ISSQNcSitTribRETIDA"},
                            {"Det[2].Imposto.ISSQN.vDeducao", "10"},
                            {"Det[2].Imposto.ISSQN.vOutro", "2"},
                            {"Det[2].Imposto.ISSQN.vDescIncond", "3"},
                            {"Det[2].Imposto.ISSQN.vDescCond", "4"},
                            {"Det[2].Imposto.ISSQN.indISSRet", "iirSim"},
                            {"Det[2].Imposto.ISSQN.vISSRet", "6"},
                            {"Det[2].Imposto.ISSQN.indISS", "iiExigivel"},
                            {"Det[2].Imposto.ISSQN.cServico", "1401"},
                            {"Det[2].Imposto.ISSQN.cMun", "3550308"},
                            {"Det[2].Imposto.ISSQN.cPais", "1058"},
                            {"Det[2].Imposto.ISSQN.nProcesso", "PROC-7"},
                            {"Det[2].Imposto.ISSQN.indIncentivo", "iiNao"},
                            {"Det[2].Imposto.ICMS.CST", "cst00"},
                            {"Det[2].pDevol", "100"},
                            {"Det[2].vIPIDevol", "0"},
                            // The returned tax stands beside imposto: read without one too.
                            {"Det[3].Imposto.vTotTrib", "0"},
                            {"Det[3].Imposto.IPI.CST", "ipi00"},
                            {"Det[3].pDevol", "25"},
                            {"Det[3].vIPIDevol", "2.5"},
                        });
    // Only the item with an ISSQN group is a service.
    for (int i = 0; i < nfe.Det.Count(); ++i)
        EXPECT_EQ(HasISSQN(nfe.Det.Items(i).Imposto), i == 2) << i;
}

// The IPI CST is preset from the document's direction and stays so only when
// the group holds neither IPITrib nor IPINT.
TEST(NFeReaderTaxes, IpiPresetFollowsTheDirectionOfTheDocument) {
    // reason labels the case in failure output, tpNF is the document direction written into ide,
    // ipi is the inner XML of the IPI group, and cst is the expected enumerator name.
    struct Case {
        const char* reason;
        const char* tpNF;
        const char* ipi;
        const char* cst;
    };
    // The outgoing code 1 presets ipi53 and the incoming code 0 presets ipi03; an IPITrib or IPINT
    // CST replaces the preset whatever the direction, and the unlisted code 77 falls back to
    // ipi00.
    const Case cases[] = {
        {"incoming, no sub-group", "0", "<cEnq>999</cEnq>", "ipi03"},
        {"outgoing, no sub-group", "1", "<cEnq>999</cEnq>", "ipi53"},
        {"incoming, untaxed 53", "0", "<IPINT><CST>53</CST></IPINT>", "ipi53"},
        {"outgoing, taxed 00", "1", "<IPITrib><CST>00</CST></IPITrib>", "ipi00"},
        {"outgoing, unknown code falls back", "1", "<IPINT><CST>77</CST></IPINT>", "ipi00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh TNFe and reader for each case keeps one case's preset from carrying into the
        // next.
        TNFe nfe;
        TNFeR reader(nfe);
        // The total group after the item is needed for the item to be enumerated at all; without
        // it Det would stay empty and the IPI path would not exist.
        reader.Leitor().SetArquivo(
            test::W(std::string("<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><ide><tpNF>") + c.tpNF +
                    "</tpNF></ide><det nItem=\"1\"><prod><cProd>1</cProd></prod><imposto><IPI>" +
                    c.ipi + "</IPI></imposto></det><total/></infNFe></NFe>"));
        ASSERT_TRUE(reader.LerXml());
        test::ExpectMembers(nfe, {{"Det[0].Imposto.IPI.CST", c.cst}});
    }
}

// Checks that Assign copies every leaf value and that later writes to the source do not reach the
// copy.
TEST(NFeReaderTaxes, AssignCopiesEveryTaxAndSharesNothing) {
    TImposto source;
    // Scribble with seed 1 writes values into source's members, so the copy has non-default data
    // to match.
    test::Scribble{1}("imposto", source);
    TImposto copy;
    copy.Assign(source);
    // A snapshot of the copy right after Assign, used in all three checks below.
    const auto copied = Leaves(copy);
    EXPECT_EQ(copied, Leaves(source));

    // Rewriting the source with seed 2 must change its leaves (the EXPECT_NE), and the copy must
    // still match the snapshot; any part shared between the two would change with the source.
    test::Scribble{2}("imposto", source);
    EXPECT_NE(Leaves(source), copied);
    EXPECT_EQ(Leaves(copy), copied);
}

}  // namespace
}  // namespace quorbel
