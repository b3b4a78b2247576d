// The taxes of one item: imposto and impostoDevol.

#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

// The ICMS variants that share a CST with another one and carry no code of
// their own: the sharing between states (ICMSPart, told by its UFST) and the
// ST withheld earlier and repeated for the destination state (ICMSST, told by
// its amounts).
TCSTIcms VerificaParSt(TCSTIcms CST, const TICMS& ICMS) {
    using enum TCSTIcms;
    const Currency zero;
    switch (CST) {
        case cst10:
            return ICMS.UFST.empty() ? cst10 : cstPart10;
        case cst90:
            return ICMS.UFST.empty() ? cst90 : cstPart90;
        case cst41:
            return ICMS.vBCSTRet > zero || ICMS.vICMSSTRet > zero || ICMS.vBCSTDest > zero ||
                           ICMS.vICMSSTDest > zero
                       ? cstRep41
                       : cst41;
        default:
            return CST;
    }
}

// The ICMS wrapper, whatever variant it holds: every field is taken from the
// wrapper, so those the variant lacks read as empty, 0 or the fallback.
void ReadICMS(TLeitor& l, TICMS& ICMS) {
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
    ICMS.orig = StrToOrig(ok, l.rCampo(tcStr, u"orig").AsString());
    ICMS.CST = StrToCSTICMS(ok, l.rCampo(tcStr, u"CST").AsString());
    // Read as a number: the code is its decimal text, "0" when absent.
    ICMS.CSOSN = StrToCSOSNIcms(ok, l.rCampo(tcInt, u"CSOSN").AsString());
    ICMS.modBC = StrTomodBC(ok, l.rCampo(tcStr, u"modBC").AsString());
    ICMS.pRedBC = l.rCampo(tcDe2, u"pRedBC").AsCurrency();
    ICMS.vBC = l.rCampo(tcDe2, u"vBC").AsCurrency();
    ICMS.pICMS = l.rCampo(tcDe2, u"pICMS").AsCurrency();
    ICMS.vICMSOp = l.rCampo(tcDe2, u"vICMSOp").AsCurrency();
    ICMS.pDif = l.rCampo(tcDe4, u"pDif").AsCurrency();
    ICMS.vICMSDif = l.rCampo(tcDe2, u"vICMSDif").AsCurrency();
    ICMS.vICMS = l.rCampo(tcDe2, u"vICMS").AsCurrency();
    ICMS.vBCFCP = l.rCampo(tcDe2, u"vBCFCP").AsCurrency();
    ICMS.pFCP = l.rCampo(tcDe4, u"pFCP").AsCurrency();
    ICMS.vFCP = l.rCampo(tcDe2, u"vFCP").AsCurrency();
    ICMS.modBCST = StrTomodBCST(ok, l.rCampo(tcStr, u"modBCST").AsString());
    ICMS.pMVAST = l.rCampo(tcDe2, u"pMVAST").AsCurrency();
    ICMS.pRedBCST = l.rCampo(tcDe2, u"pRedBCST").AsCurrency();
    ICMS.vBCST = l.rCampo(tcDe2, u"vBCST").AsCurrency();
    ICMS.pICMSST = l.rCampo(tcDe2, u"pICMSST").AsCurrency();
    ICMS.vICMSST = l.rCampo(tcDe2, u"vICMSST").AsCurrency();
    ICMS.vBCFCPST = l.rCampo(tcDe2, u"vBCFCPST").AsCurrency();
    ICMS.pFCPST = l.rCampo(tcDe4, u"pFCPST").AsCurrency();
    ICMS.vFCPST = l.rCampo(tcDe2, u"vFCPST").AsCurrency();
    ICMS.UFST = l.rCampo(tcStr, u"UFST").AsString();
    ICMS.pBCOp = l.rCampo(tcDe2, u"pBCOp").AsCurrency();
    ICMS.vBCSTRet = l.rCampo(tcDe2, u"vBCSTRet").AsCurrency();
    ICMS.vICMSSTRet = l.rCampo(tcDe2, u"vICMSSTRet").AsCurrency();
    ICMS.vICMSDeson = l.rCampo(tcDe2, u"vICMSDeson").AsCurrency();
    ICMS.vBCFCPSTRet = l.rCampo(tcDe2, u"vBCFCPSTRet").AsCurrency();
    ICMS.pFCPSTRet = l.rCampo(tcDe4, u"pFCPSTRet").AsCurrency();
    ICMS.vFCPSTRet = l.rCampo(tcDe2, u"vFCPSTRet").AsCurrency();
    ICMS.pST = l.rCampo(tcDe4, u"pST").AsCurrency();
    ICMS.motDesICMS = StrTomotDesICMS(ok, l.rCampo(tcStr, u"motDesICMS").AsString());
    ICMS.pCredSN = l.rCampo(tcDe2, u"pCredSN").AsCurrency();
    ICMS.vCredICMSSN = l.rCampo(tcDe2, u"vCredICMSSN").AsCurrency();
    ICMS.vBCSTDest = l.rCampo(tcDe2, u"vBCSTDest").AsCurrency();
    ICMS.vICMSSTDest = l.rCampo(tcDe2, u"vICMSSTDest").AsCurrency();
    ICMS.CST = VerificaParSt(ICMS.CST, ICMS);
}

void ReadICMSUFDest(TLeitor& l, TICMSUFDest& UFDest) {
    UFDest.vBCUFDest = l.rCampo(tcDe2, u"vBCUFDest").AsCurrency();
    UFDest.vBCFCPUFDest = l.rCampo(tcDe2, u"vBCFCPUFDest").AsCurrency();
    UFDest.pFCPUFDest = l.rCampo(tcDe2, u"pFCPUFDest").AsCurrency();
    UFDest.pICMSUFDest = l.rCampo(tcDe2, u"pICMSUFDest").AsCurrency();
    UFDest.pICMSInter = l.rCampo(tcDe2, u"pICMSInter").AsCurrency();
    UFDest.pICMSInterPart = l.rCampo(tcDe2, u"pICMSInterPart").AsCurrency();
    UFDest.vFCPUFDest = l.rCampo(tcDe2, u"vFCPUFDest").AsCurrency();
    UFDest.vICMSUFDest = l.rCampo(tcDe2, u"vICMSUFDest").AsCurrency();
    UFDest.vICMSUFRemet = l.rCampo(tcDe2, u"vICMSUFRemet").AsCurrency();
}

}  // namespace

void TNFeR::ReadImposto(TDetCollectionItem& Item) {
    TLeitor& l = m_leitor;
    TImposto& Imposto = Item.Imposto;

    // Without an imposto of its own the item has no taxes: the groups are not
    // looked for in whatever level 2 still holds (its prod, or for an item
    // without prod the previous item's groups).
    if (l.rExtrai(2, u"imposto").empty()) {
        Imposto.vTotTrib = Currency();
        return;
    }
    Imposto.vTotTrib = l.rCampo(tcDe2, u"vTotTrib").AsCurrency();

    // Each tax group lies at level 3 of imposto; an absent one leaves its
    // members as they are.
    if (!l.rExtrai(3, u"ICMS").empty()) ReadICMS(l, Imposto.ICMS);
    if (!l.rExtrai(3, u"ICMSUFDest").empty()) ReadICMSUFDest(l, Imposto.ICMSUFDest);
}

}  // namespace quorbel
