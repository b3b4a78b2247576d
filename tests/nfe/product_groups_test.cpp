// The product sub-groups of an item: NVE, DI with adi, detExport, rastro,
// veicProd, med, arma and comb.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/errors.h"
#include "core/strconv.h"
#include "nfe/nfe.h"
#include "nfe/nfe_reader.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::ErrorOf;
using test::Leaves;
using test::U8;

// Reads one document given as UTF-8 text.
bool ReadText(TNFe& nfe, const std::string& utf8) {
    // Returns LerXml's result so tests can assert a successful read before inspecting members.
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(FromUtf8(utf8));
    return reader.LerXml();
}

// Uses EXPECT_TRUE because ASSERT_TRUE works only in void functions. A missing file is recorded as
// a failure, and whatever text could be read is still returned.
std::string FixtureText(const std::string& name) {
    std::ifstream file(test::DataPath("nfe/" + name), std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A document of the given layout whose items each hold one prod with the
// given content.
std::string Items(std::initializer_list<std::string> prods, const std::string& versao = "4.00") {
    // Each prod string gets its own det, with nItem counting up from 1, so two prods give nItem 1
    // and 2. A fixed total group with vNF 1.00 always follows the items.
    std::string text = "<NFe><infNFe Id=\"NFe35240312345678000195550010000012341123456782\"";
    text += " versao=\"" + versao + "\">";
    int n = 0;
    for (const std::string& prod : prods)
        text += "<det nItem=\"" + std::to_string(++n) + "\"><prod>" + prod + "</prod></det>";
    return text + "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe></NFe>";
}

TEST(ProductSubgroups, ReadsEveryGroupOfALayoutFourDocument) {
    TNFe nfe;
    ASSERT_TRUE(ReadText(nfe, FixtureText("nfe_v400_product_subgroups.xml")));
    // The fixture's four items split the groups: the first holds NVE, DI, rastro and med, the
    // second detExport and veicProd, the third arma and the fourth comb.
    ASSERT_EQ(nfe.Det.Count(), 4);
    const TProd& imported = nfe.Det.Items(0).Prod;
    EXPECT_EQ(imported.NVE.Count(), 3);
    ASSERT_EQ(imported.DI.Count(), 2);
    EXPECT_EQ(imported.DI.Items(0).adi.Count(), 2);
    EXPECT_EQ(imported.DI.Items(1).adi.Count(), 1) << "the second DI has only its own additions";
    EXPECT_EQ(imported.rastro.Count(), 2);
    EXPECT_EQ(imported.med.Count(), 1);
    EXPECT_EQ(nfe.Det.Items(1).Prod.detExport.Count(), 2);
    EXPECT_EQ(nfe.Det.Items(2).Prod.arma.Count(), 2);
    // CombDescricao turns tpComb 16 into its two-digit code, a dash and the fuel name.
    EXPECT_EQ(U8(nfe.Det.Items(1).Prod.veicProd.CombDescricao()), "16 - ALCOOL/GASOLINA");

    // Amounts lose trailing zeros (10.5, 0, 4.1), while veicProd fields such as pesoL 1000.0 and
    // CMT 1500.0000 keep every written decimal.
    test::ExpectMembers(
        nfe, {
                 {"Det[0].Prod.NVE[0].NVE", "AA0001"},
                 {"Det[0].Prod.NVE[1].NVE", "AB0002"},
                 {"Det[0].Prod.NVE[2].NVE", "AC0003"},
                 {"Det[0].Prod.DI[0].nDi", "2412345678"},
                 {"Det[0].Prod.DI[0].dDi", "2024-02-20"},
                 {"Det[0].Prod.DI[0].xLocDesemb", "PORTO DE SANTOS"},
                 {"Det[0].Prod.DI[0].UFDesemb", "SP"},
                 {"Det[0].Prod.DI[0].dDesemb", "2024-02-27"},
                 {"Det[0].Prod.DI[0].tpViaTransp", "tvEntradaSaidaFicta"},
                 {"Det[0].Prod.DI[0].vAFRMM", "123.45"},
                 {"Det[0].Prod.DI[0].tpIntermedio", "tiContaOrdem"},
                 {"Det[0].Prod.DI[0].CNPJ", "22333444000172"},
                 {"Det[0].Prod.DI[0].UFTerceiro", "RJ"},
                 {"Det[0].Prod.DI[0].cExportador", "EXP-DE-77"},
                 {"Det[0].Prod.DI[0].adi[0].nAdicao", "1"},
                 {"Det[0].Prod.DI[0].adi[0].nSeqAdi", "4"},
                 {"Det[0].Prod.DI[0].adi[0].cFabricante", "FAB-BERLIN"},
                 {"Det[0].Prod.DI[0].adi[0].vDescDI", "10.5"},
                 {"Det[0].Prod.DI[0].adi[0].nDraw", "20241234567"},
                 {"Det[0].Prod.DI[0].adi[1].nAdicao", "2"},
                 {"Det[0].Prod.DI[0].adi[1].nSeqAdi", "3"},
                 {"Det[0].Prod.DI[0].adi[1].cFabricante", "FAB-MUNIQUE"},
                 {"Det[0].Prod.DI[0].adi[1].vDescDI", "0"},
                 {"Det[0].Prod.DI[0].adi[1].nDraw", ""},
                 {"Det[0].Prod.DI[1].nDi", "2498765432"},
                 {"Det[0].Prod.DI[1].dDi", "2024-03-01"},
                 {"Det[0].Prod.DI[1].tpViaTransp", "tvAerea"},
                 {"Det[0].Prod.DI[1].vAFRMM", "0"},
                 {"Det[0].Prod.DI[1].tpIntermedio", "tiEncomenda"},
                 {"Det[0].Prod.DI[1].CNPJ", "12345678909"},  // the CPF, without a CNPJ
                 {"Det[0].Prod.DI[1].UFTerceiro", ""},
                 {"Det[0].Prod.DI[1].adi[0].nAdicao", "7"},
                 {"Det[0].Prod.DI[1].adi[0].nSeqAdi", "9"},
                 {"Det[0].Prod.DI[1].adi[0].cFabricante", "FAB-BOSTON"},
                 {"Det[0].Prod.rastro[0].nLote", "L2024A"},
                 {"Det[0].Prod.rastro[0].qLote", "12.125"},
                 {"Det[0].Prod.rastro[0].dFab", "2024-01-10"},
                 {"Det[0].Prod.rastro[0].dVal", "2026-01-10"},
                 {"Det[0].Prod.rastro[0].cAgreg", "AG01"},
                 {"Det[0].Prod.rastro[1].nLote", "L2024B"},
                 {"Det[0].Prod.rastro[1].qLote", "7.875"},
                 {"Det[0].Prod.rastro[1].dFab", "2024-01-11"},
                 {"Det[0].Prod.rastro[1].cAgreg", ""},
                 {"Det[0].Prod.med[0].cProdANVISA", "1234567890123"},
                 {"Det[0].Prod.med[0].nLote", ""},
                 {"Det[0].Prod.med[0].dFab", ""},
                 {"Det[0].Prod.med[0].vPMC", "45.9"},
                 {"Det[1].Prod.detExport[0].nDraw", "20240000001"},
                 {"Det[1].Prod.detExport[0].nRE", "240000123456"},
                 {"Det[1].Prod.detExport[0].chNFe", "35240311222333000181550010000004561000004568"},
                 {"Det[1].Prod.detExport[0].qExport", "1.5"},
                 // Without exportInd: nothing of the first detExport's carries over.
                 {"Det[1].Prod.detExport[1].nDraw", "20240000002"},
                 {"Det[1].Prod.detExport[1].nRE", ""},
                 {"Det[1].Prod.detExport[1].chNFe", ""},
                 {"Det[1].Prod.detExport[1].qExport", "0"},
                 {"Det[1].Prod.veicProd.tpOP", "toFaturamentoDireto"},
                 {"Det[1].Prod.veicProd.chassi", "9BWZZZ377VT004251"},
                 {"Det[1].Prod.veicProd.cCor", "0001"},
                 {"Det[1].Prod.veicProd.xCor", "BRANCO & PEROLA"},
                 {"Det[1].Prod.veicProd.pot", "77"},
                 {"Det[1].Prod.veicProd.Cilin", "999"},
                 {"Det[1].Prod.veicProd.pesoL", "1000.0"},
                 {"Det[1].Prod.veicProd.pesoB", "1050.0"},
                 {"Det[1].Prod.veicProd.nSerie", "SER123"},
                 {"Det[1].Prod.veicProd.tpComb", "16"},
                 {"Det[1].Prod.veicProd.nMotor", "MOT98765"},
                 {"Det[1].Prod.veicProd.CMT", "1500.0000"},
                 {"Det[1].Prod.veicProd.dist", "2467"},
                 {"Det[1].Prod.veicProd.anoMod", "2025"},
                 {"Det[1].Prod.veicProd.anoFab", "2024"},
                 {"Det[1].Prod.veicProd.tpPint", "S"},
                 {"Det[1].Prod.veicProd.tpVeic", "6"},
                 {"Det[1].Prod.veicProd.espVeic", "1"},
                 {"Det[1].Prod.veicProd.VIN", "N"},
                 {"Det[1].Prod.veicProd.condVeic", "cvSemiAcabado"},
                 {"Det[1].Prod.veicProd.cMod", "123456"},
                 {"Det[1].Prod.veicProd.cCorDENATRAN", "11"},
                 {"Det[1].Prod.veicProd.lota", "5"},
                 {"Det[1].Prod.veicProd.tpRest", "4"},
                 {"Det[2].Prod.arma[0].tpArma", "taUsoRestrito"},
                 {"Det[2].Prod.arma[0].nSerie", "ARM0001"},
                 {"Det[2].Prod.arma[0].nCano", "CAN0001"},
                 {"Det[2].Prod.arma[0].descr", "PISTOLA SEMIAUTOMATICA"},
                 {"Det[2].Prod.arma[1].tpArma", "taUsoPermitido"},
                 {"Det[2].Prod.arma[1].nSerie", "ARM0002"},
                 {"Det[3].Prod.comb.cProdANP", "320102001"},
                 {"Det[3].Prod.comb.pMixGN", "0"},
                 {"Det[3].Prod.comb.descANP", "GASOLINA C COMUM"},
                 {"Det[3].Prod.comb.pGLP", "1.25"},
                 {"Det[3].Prod.comb.pGNn", "2.5"},
                 {"Det[3].Prod.comb.pGNi", "3.75"},
                 {"Det[3].Prod.comb.vPart", "4.1"},
                 {"Det[3].Prod.comb.CODIF", "000123456789012345678"},
                 {"Det[3].Prod.comb.qTemp", "39.8765"},
                 {"Det[3].Prod.comb.UFcons", "SP"},
                 {"Det[3].Prod.comb.CIDE.qBCProd", "40"},
                 {"Det[3].Prod.comb.CIDE.vAliqProd", "0.1"},
                 {"Det[3].Prod.comb.CIDE.vCIDE", "4"},
                 {"Det[3].Prod.comb.ICMS.vBCICMS", "0"},
                 {"Det[3].Prod.comb.ICMSInter.vICMSSTDest", "0"},
                 // No ICMSCons group: the comb's own UFCons stands in.
                 {"Det[3].Prod.comb.ICMSCons.UFcons", "SP"},
                 {"Det[3].Prod.comb.encerrante.nBico", "3"},
                 {"Det[3].Prod.comb.encerrante.nBomba", "2"},
                 {"Det[3].Prod.comb.encerrante.nTanque", "1"},
                 {"Det[3].Prod.comb.encerrante.vEncIni", "1000.125"},
                 {"Det[3].Prod.comb.encerrante.vEncFin", "1040.125"},
             });
}

// Every sub-group member of a product as walked, for products that should
// hold none: empty collections, veicProd and comb as created.
std::vector<std::string> SubgroupLeaves(const TProd& prod) {
    // A leaf is kept when it starts with a group name followed by . or [. Fields that only begin
    // with a group's letters are therefore left out, and because no such prefix starts another,
    // each leaf is pushed at most once.
    std::vector<std::string> out;
    for (const std::string& leaf : Leaves(prod)) {
        for (const char* group :
             {"DI", "detExport", "rastro", "veicProd", "med", "arma", "comb", "NVE"}) {
            if (leaf.starts_with(std::string(group) + ".") ||
                leaf.starts_with(std::string(group) + "["))
                out.push_back(leaf);
        }
    }
    return out;
}

// created is the sub-group state of a freshly built TProd, the baseline the second item must match
// after the first item has filled its groups.
TEST(ProductSubgroups, AnItemReadsNoSubgroupOfThePreviousItem) {
    const std::vector<std::string> created = SubgroupLeaves(TProd{});
    struct Row {
        const char* why;
        std::string text;
    } rows[] = {
        {"an item without prod of its own", FixtureText("item_without_prod_after_subgroups.xml")},
        {"an item whose prod has no sub-group",
         Items({"<NVE>AA0001</NVE><DI><nDI>1</nDI><adi><nAdicao>1</nAdicao></adi></DI>"
                "<rastro><nLote>L1</nLote></rastro><veicProd><chassi>X</chassi></veicProd>"
                "<med><vPMC>1</vPMC></med><comb><UFCons>SP</UFCons></comb>",
                "<cProd>B</cProd>"})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        ASSERT_TRUE(ReadText(nfe, row.text));
        ASSERT_EQ(nfe.Det.Count(), 2);
        // The first item's DI and comb being read proves the reader reached those groups, so an
        // untouched second item means nothing carried over.
        ASSERT_EQ(nfe.Det.Items(0).Prod.DI.Count(), 1) << "the first item reads its groups";
        ASSERT_EQ(U8(nfe.Det.Items(0).Prod.comb.UFcons), "SP");
        EXPECT_EQ(SubgroupLeaves(nfe.Det.Items(1).Prod), created);
    }
}

// The text DI in xPed and an nDI placed directly under prod must not create a DI entry or any
// other sub-group.
TEST(ProductSubgroups, ProductWithoutSubgroupsKeepsTheirCreationValues) {
    TNFe nfe;
    ASSERT_TRUE(ReadText(nfe, Items({"<cProd>A</cProd><xPed>DI</xPed><nDI>1</nDI>"})));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(SubgroupLeaves(nfe.Det.Items(0).Prod), SubgroupLeaves(TProd{}));
}

// Fields of every layout are read wherever a document holds them; the double
// read of UFCons takes the first one of the comb group, in any letter case.
TEST(ProductSubgroups, FuelStateOfConsumptionAndOlderLayoutFields) {
    // why labels the trace, versao is the layout, comb is the content placed inside comb, and the
    // last two fields are the expected comb.UFcons and ICMSCons.UFcons.
    struct Row {
        const char* why;
        std::string versao;
        std::string comb;
        std::string UFcons;
        std::string ICMSConsUFcons;
    } rows[] = {
        {"comb's own UFCons fills both", "4.00", "<UFCons>SP</UFCons>", "SP", "SP"},
        {"an ICMSCons group replaces the second with its own", "2.00",
         "<UFCons>SP</UFCons><ICMSCons><vBCICMSSTCons>1</vBCICMSSTCons>"
         "<UFCons>MG</UFCons></ICMSCons>",
         "SP", "MG"},
        {"only ICMSCons holds one: the first read finds it there", "2.00",
         "<ICMSCons><UFcons>MG</UFcons></ICMSCons>", "MG", "MG"},
        {"an ICMSCons without its own empties the second", "2.00",
         "<UFCons>SP</UFCons><ICMSCons><vICMSSTCons>1</vICMSSTCons></ICMSCons>", "SP", ""},
        {"no UFCons anywhere", "4.00", "<cProdANP>1</cProdANP>", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // One item whose prod holds only the comb group, read at the row's layout version.
        ASSERT_TRUE(ReadText(nfe, Items({"<comb>" + row.comb + "</comb>"}, row.versao)));
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(U8(nfe.Det.Items(0).Prod.comb.UFcons), row.UFcons);
        EXPECT_EQ(U8(nfe.Det.Items(0).Prod.comb.ICMSCons.UFcons), row.ICMSConsUFcons);
    }

    // A 2.00 document with the older med and comb fields. ICMSComb fills comb.ICMS, and amounts
    // lose trailing zeros, so 100.00 becomes 100 and 3.60 becomes 3.6.
    TNFe old;
    ASSERT_TRUE(ReadText(
        old, Items({"<med><nLote>M-7</nLote><qLote>2.1234</qLote><dFab>2019-03-04</dFab>"
                    "<dVal>2021-03-04</dVal><vPMC>9.99</vPMC></med>"
                    "<comb><cProdANP>820101001</cProdANP><pMixGN>12.5</pMixGN>"
                    "<CODIF>&amp;7</CODIF><ICMSComb><vBCICMS>100.00</vBCICMS><vICMS>18.00</vICMS>"
                    "<vBCICMSST>120.00</vBCICMSST><vICMSST>3.60</vICMSST></ICMSComb>"
                    "<ICMSInter><vBCICMSSTDest>50.00</vBCICMSSTDest>"
                    "<vICMSSTDest>6.00</vICMSSTDest></ICMSInter>"
                    "<ICMSCons><vBCICMSSTCons>70.00</vBCICMSSTCons>"
                    "<vICMSSTCons>8.40</vICMSSTCons></ICMSCons></comb>"},
                   "2.00")));
    test::ExpectMembers(old,
                        {
                            {"Det[0].Prod.med[0].nLote", "M-7"},
                            {"Det[0].Prod.med[0].qLote", "2.1234"},  // four decimals, not three
                            {"Det[0].Prod.med[0].dFab", "2019-03-04"},
                            {"Det[0].Prod.med[0].dVal", "2021-03-04"},
                            {"Det[0].Prod.med[0].vPMC", "9.99"},
                            {"Det[0].Prod.comb.cProdANP", "820101001"},
                            {"Det[0].Prod.comb.pMixGN", "12.5"},
                            {"Det[0].Prod.comb.CODIF", "&amp;7"},  // taken as written
                            {"Det[0].Prod.comb.ICMS.vBCICMS", "100"},
                            {"Det[0].Prod.comb.ICMS.vICMS", "18"},
                            {"Det[0].Prod.comb.ICMS.vBCICMSST", "120"},
                            {"Det[0].Prod.comb.ICMS.vICMSST", "3.6"},
                            {"Det[0].Prod.comb.ICMSInter.vBCICMSSTDest", "50"},
                            {"Det[0].Prod.comb.ICMSInter.vICMSSTDest", "6"},
                            {"Det[0].Prod.comb.ICMSCons.vBCICMSSTCons", "70"},
                            {"Det[0].Prod.comb.ICMSCons.vICMSSTCons", "8.4"},
                        });
}

// Integer-read codes reach their table as the number's decimal text, text-read
// ones as written; absent or unlisted codes give the table's first row.
TEST(ProductSubgroups, CodesByTheWayTheirFieldIsRead) {
    // path is relative to Det[0].Prod, and value is the expected enumerator name or text.
    struct Row {
        const char* why;
        std::string prod;
        std::string path;
        std::string value;
    } rows[] = {
        {"tpViaTransp 04 is the number 4", "<DI><tpViaTransp>04</tpViaTransp></DI>",
         "DI[0].tpViaTransp", "tvAerea"},
        {"tpViaTransp absent reads as 0, unlisted", "<DI><nDI>1</nDI></DI>", "DI[0].tpViaTransp",
         "tvMaritima"},
        {"tpIntermedio absent reads as 0, unlisted", "<DI><nDI>1</nDI></DI>", "DI[0].tpIntermedio",
         "tiContaPropria"},
        {"tpArma 01 is text, unlisted", "<arma><tpArma>01</tpArma></arma>", "arma[0].tpArma",
         "taUsoPermitido"},
        {"tpOp 0 is the last row", "<veicProd><tpOp>0</tpOp></veicProd>", "veicProd.tpOP",
         "toOutros"},
        {"condVeic absent, unlisted", "<veicProd><chassi>X</chassi></veicProd>",
         "veicProd.condVeic", "cvAcabado"},
        {"an integer field keeps only its digits", "<veicProd><anoMod>2.025</anoMod></veicProd>",
         "veicProd.anoMod", "2025"},
    };
    // tpViaTransp 04 is read as the integer 4, whose text 4 picks tvAerea. tpArma 01 is matched as
    // written, finds no row and falls back to taUsoPermitido, the first one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // Each row is one item in a 4.00 document, so only the prod content changes between rows.
        ASSERT_TRUE(ReadText(nfe, Items({row.prod})));
        test::ExpectMembers(nfe, {{"Det[0].Prod." + row.path, row.value}});
    }
}

// Codes 1 to 18 become two digits, a dash and a name, so 1 gives 01 - ALCOOL. Anything else,
// including 0, 99, empty, non-numeric, $2 and -2, comes back unchanged.
TEST(ProductSubgroups, CombDescricaoSpellsOutTheFuelCode) {
    struct Row {
        const char* why;
        std::string tpComb;
        std::string expected;
    } rows[] = {
        {"first code", "1", "01 - ALCOOL"},
        {"leading zero", "02", "02 - GASOLINA"},
        {"last code", "18", "18 - GASOLINA/ELETRICO"},
        {"two digits", "11", "11 - VIDE/CAMPO/OBSERVACAO"},
        {"zero is no code", "0", "0"},
        {"beyond the list", "99", "99"},
        {"empty", "", ""},
        {"not a number", "GAS", "GAS"},
        {"a hexadecimal number is no code", "$2", "$2"},
        {"a negative number", "-2", "-2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Sets tpComb directly on a TveicProd, so CombDescricao is tested without any reading.
        TveicProd veic;
        veic.tpComb = FromUtf8(row.tpComb);
        EXPECT_EQ(U8(veic.CombDescricao()), row.expected);
    }
}

// Each row's prod is the second item, after one with cProd A, so the tests can see what survives
// when its content throws.
TEST(ProductSubgroups, MalformedContentEndsTheReadingKeepingItemsSoFar) {
    struct Row {
        const char* why;
        std::string prod;
        std::string message;
    } rows[] = {
        {"rastro dFab on 30 February", "<rastro><dFab>2018-02-30</dFab></rastro>",
         "Invalid argument to date encode"},
        {"med dVal in month 13", "<med><dVal>2024-13-01</dVal></med>",
         "Invalid argument to date encode"},
        {"DI dDesemb with letters for the month", "<DI><dDesemb>2024-AB-01</dDesemb></DI>",
         "'AB' is not a valid integer value"},
        {"an adi's text with a bad character reference",
         "<DI><adi><cFabricante>F&#xZZ;</cFabricante></adi></DI>",
         "'$ZZ' is not a valid integer value"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TNFe nfe;
        // ErrorOf stores the type of the caught exception here. The ASSERT_NE keeps the
        // dereference below from running when nothing was stored.
        const std::type_info* type = nullptr;
        EXPECT_EQ(ErrorOf(
                      [&] {
                          ReadText(nfe, Items({"<cProd>A</cProd>", row.prod}));
                      },
                      &type),
                  row.message);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(*type == typeid(EConvertError));
        // The failing item is already in Det when the error stops reading, and the first item
        // keeps its cProd A.
        EXPECT_EQ(nfe.Det.Count(), 2);
        EXPECT_EQ(U8(nfe.Det.Items(0).Prod.cProd), "A");
    }
}

// Copies a whole read document, then changes the source's DI additions and a comb encerrante
// field. The copy keeps 2 additions and nBico 3, so Assign shares neither the nested collections
// nor the nested groups.
TEST(ProductSubgroups, AssignCopiesTheSubgroupsAndSharesNothing) {
    TNFe source;
    ASSERT_TRUE(ReadText(source, FixtureText("nfe_v400_product_subgroups.xml")));
    TNFe copy;
    copy.Assign(source);
    EXPECT_EQ(Leaves(copy), Leaves(source));

    // Clearing adi and setting nBico to 99 happen after the copy; only the source is meant to see
    // them.
    source.Det.Items(0).Prod.DI.Items(0).adi.Clear();
    source.Det.Items(3).Prod.comb.encerrante.nBico = 99;
    EXPECT_EQ(copy.Det.Items(0).Prod.DI.Items(0).adi.Count(), 2);
    EXPECT_EQ(copy.Det.Items(3).Prod.comb.encerrante.nBico, 3);
}

}  // namespace
}  // namespace quorbel
