/*
 * Tests the NFe model itself: a new TNFe's defaults, the two-decimal version attribute text, the
 * order in which Describe reports members, and Assign's deep copy. Describe calls a visitor with
 * each member's name and value in declared order; the Names visitor keeps the names, and
 * test::Leaves flattens a whole object so two objects can be compared. Fixture documents are
 * loaded through TNFeR before they are copied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "core/strconv.h"
#include "nfe/nfe.h"
#include "nfe/nfe_reader.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::Leaves;
using test::U8;

// Loads a fixture through TNFeR; ASSERT_TRUE in this void helper only returns from it, so a failed
// open or read is recorded while the calling test goes on.
void ReadFile(TNFe& nfe, const std::string& name) {
    std::ifstream file(test::DataPath(name), std::ios::binary);
    ASSERT_TRUE(file) << name;
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    TNFeR reader(nfe);
    reader.Leitor().SetArquivo(FromUtf8(bytes));
    ASSERT_TRUE(reader.LerXml());
}

// The names a class lists, in order.
struct Names {
    std::vector<std::string> names;
    // Templated on the member type so one visitor serves the Describe of every class; the value
    // itself is ignored.
    template <class T>
    void operator()(const char* name, const T&) {
        names.push_back(name);
    }
};

// Both addresses start with the same country defaults and the item list starts empty.
TEST(NFeModel, NewDocumentDefaults) {
    TNFe nfe;
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 2.0) << "a stored 0 reads as 2";
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.xPais), "BRASIL");
    EXPECT_EQ(U8(nfe.Dest.EnderDest.xPais), "BRASIL");
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Det.Count(), 0);
}

// VersaoStr writes the whole attribute with two decimals: a stored value of 0 or below falls back
// to 2, and rounding is half away from zero, so 3.105 gives 3.11 and 9.999 carries into 10.00.
TEST(NFeModel, VersaoStrHasTwoDecimals) {
    struct Row {
        const char* why;
        double stored;
        std::string expected;
    } rows[] = {
        {"nothing stored reads as 2.00", 0, "versao=\"2.00\""},
        {"a negative value reads as 2.00", -1, "versao=\"2.00\""},
        {"3.1", 3.1, "versao=\"3.10\""},
        {"4", 4, "versao=\"4.00\""},
        {"two integer digits", 10.5, "versao=\"10.50\""},
        {"below one keeps its integer digit", 0.5, "versao=\"0.50\""},
        {"rounded half away from zero at the written decimals", 3.105, "versao=\"3.11\""},
        {"rounding carries into the integer part", 9.999, "versao=\"10.00\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        TInfNFe inf;
        inf.SetVersao(row.stored);
        EXPECT_EQ(U8(inf.VersaoStr()), row.expected);
    }
}

// Compares the exact sequences Describe reports for TNFe, a Det item and its Prod, so moving,
// dropping or adding a member changes the result.
TEST(NFeModel, MemberListsFollowDeclaredOrder) {
    TNFe nfe;
    TDetCollectionItem det;
    Names root, item, prod;
    nfe.Describe(root);
    det.Describe(item);
    det.Prod.Describe(prod);
    EXPECT_EQ(root.names,
              (std::vector<std::string>{
                  "infNFe",  "Ide",    "Emit",  "Avulsa",     "Dest",      "Retirada", "Entrega",
                  "autXML",  "Det",    "Total", "Cobr",       "pag",       "Transp",   "InfAdic",
                  "exporta", "compra", "cana",  "infNFeSupl", "signature", "procNFe"}));
    EXPECT_EQ(item.names,
              (std::vector<std::string>{"Prod", "Imposto", "pDevol", "vIPIDevol", "infAdProd"}));
    EXPECT_EQ(prod.names, (std::vector<std::string>{
                              "cProd",  "nItem",    "cEAN",    "xProd",     "NCM",      "EXTIPI",
                              "CFOP",   "uCom",     "qCom",    "vUnCom",    "vProd",    "cEANTrib",
                              "uTrib",  "qTrib",    "vUnTrib", "vFrete",    "vSeg",     "vDesc",
                              "vOutro", "IndTot",   "DI",      "xPed",      "nItemPed", "detExport",
                              "rastro", "veicProd", "med",     "arma",      "comb",     "nRECOPI",
                              "nFCI",   "NVE",      "CEST",    "indEscala", "CNPJFab",  "cBenef"}));
}

// ExpectMembers addresses members by the dotted names Describe reports, so the read fixture is
// checked through paths such as Det[1].Prod.qCom, with numbers expected without trailing zeros
// ("4", "2.5").
TEST(NFeModel, ReadDocumentWalksThroughItsMemberLists) {
    TNFe nfe;
    ReadFile(nfe, "nfe/nfeproc_v400_three_items.xml");
    test::ExpectMembers(nfe, {
                                 {"infNFe.ID", "NFe35240312345678000195550010000012341123456782"},
                                 {"infNFe.Versao", "4"},
                                 {"Emit.EnderEmit.cPais", "1058"},
                                 {"Det[0].Prod.cEAN", "7891000315507"},
                                 {"Det[0].Prod.xProd", "CAFÉ TORRADO E MOÍDO 500G"},
                                 {"Det[0].Prod.indEscala", "ieRelevante"},
                                 {"Det[0].Prod.xPed", "PED-7731"},
                                 {"Det[1].Prod.nItem", "2"},
                                 {"Det[1].Prod.cEAN", "SEM GTIN"},
                                 {"Det[1].Prod.xProd", "PÃO DE QUEIJO & BISCOITO KG"},
                                 {"Det[1].Prod.qCom", "2.5"},
                                 {"Det[1].Prod.vDesc", "5"},
                                 {"Det[1].Prod.indEscala", "ieNaoRelevante"},
                                 {"Det[1].infAdProd", "Produto pesado na expedição"},
                                 {"Det[2].Prod.vUnTrib", "3.4791666667"},
                                 {"Det[2].Prod.IndTot", "itSomaTotalNFe"},
                             });
    EXPECT_EQ(nfe.Det.Count(), 3);
}

// The target starts with a Det item of its own, which Assign must replace rather than keep beside
// the three read ones; afterwards changes to the source must not reach the copy.
TEST(NFeModel, AssignCopiesEverythingAndSharesNothing) {
    TNFe source;
    ReadFile(source, "nfe/nfeproc_v400_three_items.xml");
    TNFe copy;
    copy.Det.Add().Prod.cProd = u"replaced";
    copy.Assign(source);
    EXPECT_EQ(Leaves(copy), Leaves(source));

    source.Det.Clear();
    source.Emit.EnderEmit.nro = u"1";
    ASSERT_EQ(copy.Det.Count(), 3);
    EXPECT_EQ(U8(copy.Det.Items(2).Prod.cProd), "1003");
    EXPECT_EQ(U8(copy.Emit.EnderEmit.nro), "100");
}

// The source never had a version set, so Assign hands over the 2 that Versao() reports and the
// target's 4 is lost; Versao is the last of TInfNFe's leaves.
TEST(NFeModel, AssignCopiesTheVersionAsRead) {
    TInfNFe source, target;
    source.ID = u"NFe1";
    target.SetVersao(4);
    target.Assign(source);
    EXPECT_EQ(U8(target.ID), "NFe1");
    EXPECT_DOUBLE_EQ(target.Versao(), 2.0);
    // The stored value is 2 now, not 0.
    EXPECT_EQ(Leaves(target).back(), "Versao=2");
}

}  // namespace
}  // namespace quorbel
