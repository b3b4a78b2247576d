/*
 * Tests the tables that convert codes read from a document into enumerators and back. Each StrTo
 * function returns an enumerator and sets an ok flag. The tested codes match exactly, and any code
 * that is not listed gives the table's first row with ok false. Results are compared by enumerator
 * name through EnumName, so failures print names. Further tests cover the last-match rule of
 * StrToEnumerado and its agreement with StrToUniqueEnumerado on declared tables. They also cover
 * the compile-time check that a table covers its enumeration, the reverse lookup EnumeradoToStr,
 * the model and version helpers, and the naming of ordinals.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "codes/tax_codes.h"
#include "test_support.h"

namespace quorbel {

// An enumeration for the compile-time checks of code tables.
QUORBEL_ENUM(TTrioTeste, ttUm, ttDois, ttSemCodigo);
// Marks ttSemCodigo as having no code, so a table with rows for only ttUm and ttDois counts as
// complete below.
QUORBEL_UNCODED(TTrioTeste, ttSemCodigo);

namespace {

using test::U8;

// What a conversion gave, by enumerator name so failures read as the model does.
struct Outcome {
    // name is the enumerator's declared name, and ok is the flag the conversion returned.
    std::string_view name;
    bool ok;
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print a failed comparison as, for example, "teNormal (not ok)".
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.name << (o.ok ? " (ok)" : " (not ok)");
}

template <class E>
Outcome Convert(E (*conversion)(bool&, TextView), TextView code) {
    // A conversion that never writes the flag would leave it true, so every row that expects false
    // would catch it.
    bool ok = true;  // a stale value that the conversion must overwrite
    const E value = conversion(ok, code);
    return {EnumName(value), ok};
}

// Codes are compared as written: no trimming, no numeric reading, no leading zero added or
// dropped, and only ASCII digits count. U+0132 has the low byte 0x32, which is ASCII "2", so
// narrowing it would give a false match. The fallback is the table's first row, not ordinal 0:
// indTot "7" gives itNaoSomaTotalNFe, while ordinal 0 of that enumeration is itSomaTotalNFe.
TEST(CodeConversion, MatchingAndFallback) {
    struct Row {
        const char* why;
        Outcome actual;
        Outcome expected;
    } rows[] = {
        {"unlisted code gives the first row", Convert(StrToTpEmis, u"0"), {"teNormal", false}},
        {"last listed code", Convert(StrToTpEmis, u"9"), {"teOffLine", true}},
        {"blank before the code is not trimmed", Convert(StrToTpEmis, u" 2"), {"teNormal", false}},
        {"blank after the code is not trimmed", Convert(StrToTpEmis, u"2 "), {"teNormal", false}},
        {"control character U+0011 is not the digit 1",
         Convert(StrToTpAmb, u"\u0011"),
         {"taProducao", false}},
        {"U+0132 is not truncated to the digit 2",
         Convert(StrToTpAmb, u"\u0132"),
         {"taProducao", false}},
        {"fullwidth digit is no digit", Convert(StrToTpAmb, u"\uFF12"), {"taProducao", false}},
        {"empty code in a table without one",
         Convert(StrToindTot, u""),
         {"itNaoSomaTotalNFe", false}},
        {"fallback is the first row, not ordinal 0",
         Convert(StrToindTot, u"7"),
         {"itNaoSomaTotalNFe", false}},
        {"indTot 1", Convert(StrToindTot, u"1"), {"itSomaTotalNFe", true}},
        {"indTot absent arrives as 0", Convert(StrToindTot, u"0"), {"itNaoSomaTotalNFe", true}},
        {"empty code is a listed CRT code", Convert(StrToCRT, u""), {"crtRegimeNormal", true}},
        {"unlisted CRT", Convert(StrToCRT, u"4"), {"crtRegimeNormal", false}},
        {"CRT 1", Convert(StrToCRT, u"1"), {"crtSimplesNacional", true}},
        {"indEscala in lower case", Convert(StrToIndEscala, u"n"), {"ieNaoRelevante", true}},
        {"indEscala absent", Convert(StrToIndEscala, u""), {"ieNenhum", true}},
        {"indEscala unlisted falls back to the first row",
         Convert(StrToIndEscala, u"X"),
         {"ieRelevante", false}},
        {"tPag keeps its leading zero", Convert(StrToFormaPagamento, u"1"), {"fpDinheiro", false}},
        {"tPag 01", Convert(StrToFormaPagamento, u"01"), {"fpDinheiro", true}},
        {"tPag 90 after the gap", Convert(StrToFormaPagamento, u"90"), {"fpSemPagamento", true}},
        {"tBand keeps its leading zero", Convert(StrToBandeiraCartao, u"9"), {"bcVisa", false}},
        {"tBand 99", Convert(StrToBandeiraCartao, u"99"), {"bcOutros", true}},
        {"no numeric reading of 010", Convert(StrToTipoViaTransp, u"010"), {"tvMaritima", false}},
        {"tpViaTransp 10", Convert(StrToTipoViaTransp, u"10"), {"tvEntradaSaidaFicta", true}},
        {"tpViaTransp absent arrives as 0",
         Convert(StrToTipoViaTransp, u"0"),
         {"tvMaritima", false}},
        {"ECF model in lower case", Convert(StrToECFModRef, u"2d"), {"ECFModRef2D", true}},
        {"ECF model absent", Convert(StrToECFModRef, u""), {"ECFModRefVazio", true}},
        {"tpIntegra absent", Convert(StrTotpIntegra, u""), {"tiNaoInformado", true}},
        {"tpOp 0 is the last row", Convert(StrTotpOP, u"0"), {"toOutros", true}},
        {"indPres 9 after the gap", Convert(StrToPresencaComprador, u"9"), {"pcOutros", true}},
        {"indPres 6 in the gap", Convert(StrToPresencaComprador, u"6"), {"pcNao", false}},
        {"modFrete 9", Convert(StrTomodFrete, u"9"), {"mfSemFrete", true}},
        {"indIEDest 9", Convert(StrToindIEDest, u"9"), {"inNaoContribuinte", true}},
        {"indProc 9", Convert(StrToindProc, u"9"), {"ipOutros", true}},
    };
    // Each row's conversion has already run while the array was built. The loop only compares the
    // results.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.actual, row.expected);
    }
}

// The rows of the tax tables that break the pattern of their neighbours.
TEST(CodeConversion, TaxCodesParticularRows) {
    // Codes that fall in a gap, such as motDesICMS 13 and 15 between 12 and 16, fall back to the
    // first row with ok false. The first row of cRegTrib is "0", which is RTISSNenhum, the last
    // ordinal, so every unlisted cRegTrib code gives that last ordinal. IPI 99 is ordinal 3, so
    // the order of a table need not follow the codes.
    struct Row {
        const char* why;
        Outcome actual;
        Outcome expected;
    } rows[] = {
        {"ICMS CST 45 has no row", Convert(StrToCSTICMS, u"45"), {"cst00", false}},
        {"ICMS CST SN in lower case", Convert(StrToCSTICMS, u"sn"), {"cstICMSSN", true}},
        {"ICMS CST 91", Convert(StrToCSTICMS, u"91"), {"cstICMSOutraUF", true}},
        {"ICMS CST keeps its leading zero", Convert(StrToCSTICMS, u"0"), {"cst00", false}},
        {"ICMS CST 90 is the last numbered row", Convert(StrToCSTICMS, u"90"), {"cst90", true}},
        {"ICMS CST absent", Convert(StrToCSTICMS, u""), {"cst00", false}},
        {"CSOSN empty code is listed", Convert(StrToCSOSNIcms, u""), {"csosnVazio", true}},
        {"CSOSN absent arrives as 0", Convert(StrToCSOSNIcms, u"0"), {"csosnVazio", false}},
        {"CSOSN 900", Convert(StrToCSOSNIcms, u"900"), {"csosn900", true}},
        {"cRegTrib 0 is the first row and the last ordinal",
         Convert(StrToRegTribISSQN, u"0"),
         {"RTISSNenhum", true}},
        {"cRegTrib unlisted falls back to the last ordinal",
         Convert(StrToRegTribISSQN, u"7"),
         {"RTISSNenhum", false}},
        {"cRegTrib 1 is ordinal 0",
         Convert(StrToRegTribISSQN, u"1"),
         {"RTISSMicroempresaMunicipal", true}},
        {"cRegTrib 6", Convert(StrToRegTribISSQN, u"6"), {"RTISSMEEPP", true}},
        {"motDesICMS 16 after the gap",
         Convert(StrTomotDesICMS, u"16"),
         {"mdiOlimpiadaRio2016", true}},
        {"motDesICMS 13 in the gap", Convert(StrTomotDesICMS, u"13"), {"mdiTaxi", false}},
        {"motDesICMS 15 in the gap", Convert(StrTomotDesICMS, u"15"), {"mdiTaxi", false}},
        {"motDesICMS 12", Convert(StrTomotDesICMS, u"12"), {"mdiOrgaoFomento", true}},
        {"PIS CST keeps its leading zero", Convert(StrToCSTPIS, u"1"), {"pis01", false}},
        {"PIS CST 01", Convert(StrToCSTPIS, u"01"), {"pis01", true}},
        {"PIS CST 98", Convert(StrToCSTPIS, u"98"), {"pis98", true}},
        {"PIS CST 57 in the gap", Convert(StrToCSTPIS, u"57"), {"pis01", false}},
        {"COFINS CST 99", Convert(StrToCSTCOFINS, u"99"), {"cof99", true}},
        {"COFINS CST 10 in the gap", Convert(StrToCSTCOFINS, u"10"), {"cof01", false}},
        {"IPI CST 99 is ordinal 3", Convert(StrToCSTIPI, u"99"), {"ipi99", true}},
        {"IPI CST 01 after 99", Convert(StrToCSTIPI, u"01"), {"ipi01", true}},
        {"IPI CST unlisted", Convert(StrToCSTIPI, u"56"), {"ipi00", false}},
        {"cSitTrib in lower case",
         Convert(StrToISSQNcSitTrib, u"i"),
         {"ISSQNcSitTribISENTA", true}},
        {"cSitTrib empty code is listed",
         Convert(StrToISSQNcSitTrib, u""),
         {"ISSQNcSitTribVazio", true}},
        {"cSitTrib unlisted", Convert(StrToISSQNcSitTrib, u"X"), {"ISSQNcSitTribVazio", false}},
        {"orig 8", Convert(StrToOrig, u"8"), {"oeNacionalConteudoImportacaoSuperior70", true}},
        {"orig absent", Convert(StrToOrig, u""), {"oeNacional", false}},
        {"modBCST 5", Convert(StrTomodBCST, u"5"), {"dbisPauta", true}},
        {"modBC 3", Convert(StrTomodBC, u"3"), {"dbiValorOperacao", true}},
        {"indISS 7", Convert(StrToindISS, u"7"), {"iiExigSuspProcessoAdm", true}},
        {"indISS 0 is unlisted", Convert(StrToindISS, u"0"), {"iiExigivel", false}},
        {"indIncentivo 2", Convert(StrToindIncentivo, u"2"), {"iiNao", true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.actual, row.expected);
    }
}

TEST(CodeConversion, LastMatchingRowWins) {
    using enum TTipoAmbiente;
    constexpr CodeRow<TTipoAmbiente> rows[] = {
        {"1", taProducao}, {"x", taHomologacao}, {"X", taProducao}, {"y", taHomologacao}};
    bool ok = false;
    EXPECT_EQ(StrToEnumerado(ok, u"x", rows), taProducao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado(ok, u"Y", rows), taHomologacao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado(ok, u"z", rows), taProducao);
    EXPECT_FALSE(ok);
}

// A declared table's codes are unique in any letter case, so stopping at the
// first match reads every code, in either case, as the last-match rule does.
template <class E>
void ExpectFirstMatchAgrees() {
    // Each code is tried as written, in upper case, in lower case and with a "?" added, which no
    // row should match. The two lookups must give the same value and the same flag.
    const auto& rows = CodeTable<E>::rows;
    for (const auto& row : rows)
        for (const Text& code : {Widen(row.code), UpperAscii(Widen(row.code)),
                                 LowerAscii(Widen(row.code)), Widen(row.code) + u"?"}) {
            // The two flags start with different values, so a lookup that leaves its flag
            // unwritten shows up as a disagreement.
            bool uniqueOk = false;
            bool lastOk = true;
            EXPECT_EQ(StrToUniqueEnumerado(uniqueOk, code, rows),
                      StrToEnumerado(lastOk, code, rows))
                << U8(code);
            EXPECT_EQ(uniqueOk, lastOk) << U8(code);
        }
}

TEST(CodeConversion, DeclaredTablesStopAtTheirOnlyMatch) {
    ExpectFirstMatchAgrees<TTipoAmbiente>();
    ExpectFirstMatchAgrees<TOrigemMercadoria>();
    ExpectFirstMatchAgrees<TCSTIcms>();
}

// Asserted outside the declaring macros, so that a refusal can be shown.
TEST(CodeConversion, EveryEnumeratorHasARowOrIsDeclaredUncoded) {
    using enum TTrioTeste;
    // complete has rows for both coded enumerators. missingRow lacks ttDois. uncodedWithRow gives
    // a row to the enumerator declared uncoded, and that is refused too.
    constexpr CodeRow<TTrioTeste> complete[] = {{"1", ttUm}, {"2", ttDois}};
    constexpr CodeRow<TTrioTeste> missingRow[] = {{"1", ttUm}};
    constexpr CodeRow<TTrioTeste> uncodedWithRow[] = {
        {"1", ttUm}, {"2", ttDois}, {"3", ttSemCodigo}};
    static_assert(codes_detail::CoversEnumeration(complete));
    static_assert(!codes_detail::CoversEnumeration(missingRow));
    static_assert(!codes_detail::CoversEnumeration(uncodedWithRow));
    // An enumeration without QUORBEL_UNCODED must have a row for every enumerator.
    constexpr CodeRow<TTipoNFe> onlyExit[] = {{"1", TTipoNFe::tnSaida}};
    static_assert(!codes_detail::CoversEnumeration(onlyExit));
    // At run time nothing is left to check. The test builds only if every static_assert holds.
    SUCCEED() << "checked at compile time";
}

TEST(CodeConversion, EnumeradoToStrTakesTheLastRowOfTheValue) {
    // CRT "" also reads as crtRegimeNormal, yet the reverse lookup gives "3". An ordinal with no
    // row, such as 9, gives an empty code.
    EXPECT_EQ(U8(EnumeradoToStr(TCRT::crtRegimeNormal, CodeTable<TCRT>::rows)), "3");
    EXPECT_EQ(U8(EnumeradoToStr(TCRT::crtSimplesNacional, CodeTable<TCRT>::rows)), "1");
    EXPECT_EQ(U8(EnumeradoToStr(TIndEscala::ieNenhum, CodeTable<TIndEscala>::rows)), "");
    EXPECT_EQ(U8(EnumeradoToStr(static_cast<TCRT>(9), CodeTable<TCRT>::rows)), "");
}

TEST(CodeConversion, ModelAndVersionOfANewDocument) {
    EXPECT_EQ(U8(ModeloDFToStr(TModeloDF::moNFe)), "55");
    EXPECT_EQ(U8(ModeloDFToStr(TModeloDF::moNFCe)), "65");
    // Ordinal 2 has no model and gives an empty code. An unknown version ordinal gives exactly
    // 0.0.
    EXPECT_EQ(U8(ModeloDFToStr(static_cast<TModeloDF>(2))), "");
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TVersaoDF::ve200), 2.00);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TVersaoDF::ve300), 3.00);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TVersaoDF::ve310), 3.10);
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TVersaoDF::ve400), 4.00);
    EXPECT_EQ(VersaoDFToDbl(static_cast<TVersaoDF>(4)), 0.0);
}

TEST(CodeConversion, EnumNamesFollowTheOrdinals) {
    // EnumName takes the name at the enumerator's ordinal in the declaration. An ordinal past the
    // last name, such as 2 for TTipoNFe, gives "".
    EXPECT_EQ(EnumName(TTipoEmissao{}), "teNormal");
    EXPECT_EQ(EnumName(TTipoEmissao::teOffLine), "teOffLine");
    EXPECT_EQ(EnumName(TTipoEmissao::teSVCRS), "teSVCRS");
    EXPECT_EQ(EnumName(TIndicadorTotal{}), "itSomaTotalNFe");
    EXPECT_EQ(EnumName(TCRT::crtRegimeNormal), "crtRegimeNormal");
    EXPECT_EQ(EnumName(TVersaoDF::ve400), "ve400");
    EXPECT_EQ(EnumName(static_cast<TTipoNFe>(2)), "");
    // Names on either side of a line break in the declaration.
    EXPECT_EQ(EnumName(TFormaPagamento::fpCartaoDebito), "fpCartaoDebito");
    EXPECT_EQ(EnumName(TFormaPagamento::fpCreditoLoja), "fpCreditoLoja");
    EXPECT_EQ(EnumName(TFormaPagamento::fpOutro), "fpOutro");
    // Tax fields that nothing sets hold ordinal 0, which is not always the
    // first code of the table.
    EXPECT_EQ(EnumName(TCstIpi{}), "ipi00");
    // ipi99 and ipi01 come before and after each other by ordinal in a way that does not follow
    // their codes, while a field left unset holds ipi00 at ordinal 0.
    EXPECT_EQ(static_cast<int>(TCstIpi::ipi99), 3);
    EXPECT_EQ(static_cast<int>(TCstIpi::ipi01), 4);
    EXPECT_EQ(EnumName(TRegTribISSQN{}), "RTISSMicroempresaMunicipal");
    EXPECT_EQ(EnumName(TCSTIcms::cstRep60), "cstRep60");
    // cstRep60 is ordinal 20, so names far down a long declaration still line up with their
    // ordinals.
    EXPECT_EQ(static_cast<int>(TCSTIcms::cstRep60), 20);
    EXPECT_EQ(EnumName(TCSOSNIcms{}), "csosnVazio");
}

}  // namespace
}  // namespace quorbel
