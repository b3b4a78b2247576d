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
    ICMS.orig = StrToOrig(ok, l.rCampo(tcStr, u"orig"_tag).AsString());
    ICMS.CST = StrToCSTICMS(ok, l.rCampo(tcStr, u"CST"_tag).AsString());
    // Read as a number: the code is its decimal text, "0" when absent.
    ICMS.CSOSN = StrToCSOSNIcms(ok, l.rCampo(tcInt, u"CSOSN"_tag).AsString());
    ICMS.modBC = StrTomodBC(ok, l.rCampo(tcStr, u"modBC"_tag).AsString());
    ICMS.pRedBC = l.rCampo(tcDe2, u"pRedBC"_tag).AsCurrency();
    ICMS.vBC = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    ICMS.pICMS = l.rCampo(tcDe2, u"pICMS"_tag).AsCurrency();
    ICMS.vICMSOp = l.rCampo(tcDe2, u"vICMSOp"_tag).AsCurrency();
    ICMS.pDif = l.rCampo(tcDe4, u"pDif"_tag).AsCurrency();
    ICMS.vICMSDif = l.rCampo(tcDe2, u"vICMSDif"_tag).AsCurrency();
    ICMS.vICMS = l.rCampo(tcDe2, u"vICMS"_tag).AsCurrency();
    ICMS.vBCFCP = l.rCampo(tcDe2, u"vBCFCP"_tag).AsCurrency();
    ICMS.pFCP = l.rCampo(tcDe4, u"pFCP"_tag).AsCurrency();
    ICMS.vFCP = l.rCampo(tcDe2, u"vFCP"_tag).AsCurrency();
    ICMS.modBCST = StrTomodBCST(ok, l.rCampo(tcStr, u"modBCST"_tag).AsString());
    ICMS.pMVAST = l.rCampo(tcDe2, u"pMVAST"_tag).AsCurrency();
    ICMS.pRedBCST = l.rCampo(tcDe2, u"pRedBCST"_tag).AsCurrency();
    ICMS.vBCST = l.rCampo(tcDe2, u"vBCST"_tag).AsCurrency();
    ICMS.pICMSST = l.rCampo(tcDe2, u"pICMSST"_tag).AsCurrency();
    ICMS.vICMSST = l.rCampo(tcDe2, u"vICMSST"_tag).AsCurrency();
    ICMS.vBCFCPST = l.rCampo(tcDe2, u"vBCFCPST"_tag).AsCurrency();
    ICMS.pFCPST = l.rCampo(tcDe4, u"pFCPST"_tag).AsCurrency();
    ICMS.vFCPST = l.rCampo(tcDe2, u"vFCPST"_tag).AsCurrency();
    ICMS.UFST = l.rCampo(tcStr, u"UFST"_tag).AsString();
    ICMS.pBCOp = l.rCampo(tcDe2, u"pBCOp"_tag).AsCurrency();
    ICMS.vBCSTRet = l.rCampo(tcDe2, u"vBCSTRet"_tag).AsCurrency();
    ICMS.vICMSSTRet = l.rCampo(tcDe2, u"vICMSSTRet"_tag).AsCurrency();
    ICMS.vICMSDeson = l.rCampo(tcDe2, u"vICMSDeson"_tag).AsCurrency();
    ICMS.vBCFCPSTRet = l.rCampo(tcDe2, u"vBCFCPSTRet"_tag).AsCurrency();
    ICMS.pFCPSTRet = l.rCampo(tcDe4, u"pFCPSTRet"_tag).AsCurrency();
    ICMS.vFCPSTRet = l.rCampo(tcDe2, u"vFCPSTRet"_tag).AsCurrency();
    ICMS.pST = l.rCampo(tcDe4, u"pST"_tag).AsCurrency();
    ICMS.motDesICMS = StrTomotDesICMS(ok, l.rCampo(tcStr, u"motDesICMS"_tag).AsString());
    ICMS.pCredSN = l.rCampo(tcDe2, u"pCredSN"_tag).AsCurrency();
    ICMS.vCredICMSSN = l.rCampo(tcDe2, u"vCredICMSSN"_tag).AsCurrency();
    ICMS.vBCSTDest = l.rCampo(tcDe2, u"vBCSTDest"_tag).AsCurrency();
    ICMS.vICMSSTDest = l.rCampo(tcDe2, u"vICMSSTDest"_tag).AsCurrency();
    ICMS.CST = VerificaParSt(ICMS.CST, ICMS);
}

void ReadICMSUFDest(TLeitor& l, TICMSUFDest& UFDest) {
    UFDest.vBCUFDest = l.rCampo(tcDe2, u"vBCUFDest"_tag).AsCurrency();
    UFDest.vBCFCPUFDest = l.rCampo(tcDe2, u"vBCFCPUFDest"_tag).AsCurrency();
    UFDest.pFCPUFDest = l.rCampo(tcDe2, u"pFCPUFDest"_tag).AsCurrency();
    UFDest.pICMSUFDest = l.rCampo(tcDe2, u"pICMSUFDest"_tag).AsCurrency();
    UFDest.pICMSInter = l.rCampo(tcDe2, u"pICMSInter"_tag).AsCurrency();
    UFDest.pICMSInterPart = l.rCampo(tcDe2, u"pICMSInterPart"_tag).AsCurrency();
    UFDest.vFCPUFDest = l.rCampo(tcDe2, u"vFCPUFDest"_tag).AsCurrency();
    UFDest.vICMSUFDest = l.rCampo(tcDe2, u"vICMSUFDest"_tag).AsCurrency();
    UFDest.vICMSUFRemet = l.rCampo(tcDe2, u"vICMSUFRemet"_tag).AsCurrency();
}

// IPI: the CST is preset from the document's direction and replaced by that
// of IPITrib or IPINT, which stand inside IPI and are looked for within
// imposto.
void ReadIPI(TLeitor& l, TIPI& IPI, TTipoNFe tpNF) {
    IPI.clEnq = l.rCampo(tcStr, u"clEnq"_tag).AsString();
    IPI.CNPJProd = l.rCampo(tcStr, u"CNPJProd"_tag).AsString();
    IPI.cSelo = l.rCampo(tcStr, u"cSelo"_tag).AsString();
    IPI.qSelo = l.rCampo(tcInt, u"qSelo"_tag).AsInteger();
    IPI.cEnq = l.rCampo(tcStr, u"cEnq"_tag).AsString();
    IPI.CST = tpNF == TTipoNFe::tnEntrada ? TCstIpi::ipi03 : TCstIpi::ipi53;

    bool ok = false;
    if (!l.rExtrai(3, u"IPITrib"_tag).empty()) {
        IPI.CST = StrToCSTIPI(ok, l.rCampo(tcStr, u"CST"_tag).AsString());
        IPI.vBC = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
        IPI.qUnid = l.rCampo(tcDe4, u"qUnid"_tag).AsCurrency();
        IPI.vUnid = l.rCampo(tcDe4, u"vUnid"_tag).AsCurrency();
        IPI.pIPI = l.rCampo(tcDe2, u"pIPI"_tag).AsCurrency();
        IPI.vIPI = l.rCampo(tcDe2, u"vIPI"_tag).AsCurrency();
    }
    if (!l.rExtrai(3, u"IPINT"_tag).empty())
        IPI.CST = StrToCSTIPI(ok, l.rCampo(tcStr, u"CST"_tag).AsString());
}

void ReadII(TLeitor& l, TII& II) {
    II.vBc = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    II.vDespAdu = l.rCampo(tcDe2, u"vDespAdu"_tag).AsCurrency();
    II.vII = l.rCampo(tcDe2, u"vII"_tag).AsCurrency();
    II.vIOF = l.rCampo(tcDe2, u"vIOF"_tag).AsCurrency();
}

// PIS and COFINS: the wrapper, whatever its variant (Aliq, Qtde, NT, Outr).
void ReadPIS(TLeitor& l, TPIS& PIS) {
    bool ok = false;
    PIS.CST = StrToCSTPIS(ok, l.rCampo(tcStr, u"CST"_tag).AsString());
    PIS.vBC = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    PIS.pPIS = l.rCampo(tcDe2, u"pPIS"_tag).AsCurrency();
    PIS.vPIS = l.rCampo(tcDe2, u"vPIS"_tag).AsCurrency();
    PIS.qBCProd = l.rCampo(tcDe4, u"qBCProd"_tag).AsCurrency();
    PIS.vAliqProd = l.rCampo(tcDe4, u"vAliqProd"_tag).AsCurrency();
}

void ReadPISST(TLeitor& l, TPISST& PISST) {
    PISST.vBc = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    PISST.pPis = l.rCampo(tcDe2, u"pPIS"_tag).AsCurrency();
    PISST.qBCProd = l.rCampo(tcDe4, u"qBCProd"_tag).AsCurrency();
    PISST.vAliqProd = l.rCampo(tcDe4, u"vAliqProd"_tag).AsCurrency();
    PISST.vPIS = l.rCampo(tcDe2, u"vPIS"_tag).AsCurrency();
}

void ReadCOFINS(TLeitor& l, TCOFINS& COFINS) {
    bool ok = false;
    COFINS.CST = StrToCSTCOFINS(ok, l.rCampo(tcStr, u"CST"_tag).AsString());
    COFINS.vBC = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    COFINS.pCOFINS = l.rCampo(tcDe2, u"pCOFINS"_tag).AsCurrency();
    COFINS.qBCProd = l.rCampo(tcDe4, u"qBCProd"_tag).AsCurrency();
    COFINS.vAliqProd = l.rCampo(tcDe4, u"vAliqProd"_tag).AsCurrency();
    COFINS.vCOFINS = l.rCampo(tcDe2, u"vCOFINS"_tag).AsCurrency();
}

void ReadCOFINSST(TLeitor& l, TCOFINSST& COFINSST) {
    COFINSST.vBC = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    COFINSST.pCOFINS = l.rCampo(tcDe2, u"pCOFINS"_tag).AsCurrency();
    COFINSST.qBCProd = l.rCampo(tcDe4, u"qBCProd"_tag).AsCurrency();
    COFINSST.vAliqProd = l.rCampo(tcDe4, u"vAliqProd"_tag).AsCurrency();
    COFINSST.vCOFINS = l.rCampo(tcDe2, u"vCOFINS"_tag).AsCurrency();
}

// The fields of every layout: cSitTrib before 3.10, indISS and the rest from it.
void ReadISSQN(TLeitor& l, TISSQN& ISSQN) {
    bool ok = false;
    ISSQN.vBC = l.rCampo(tcDe2, u"vBC"_tag).AsCurrency();
    ISSQN.vAliq = l.rCampo(tcDe2, u"vAliq"_tag).AsCurrency();
    ISSQN.vISSQN = l.rCampo(tcDe2, u"vISSQN"_tag).AsCurrency();
    ISSQN.cMunFG = l.rCampo(tcInt, u"cMunFG"_tag).AsInteger();
    ISSQN.cListServ = l.rCampo(tcStr, u"cListServ"_tag).AsString();
    ISSQN.cSitTrib = StrToISSQNcSitTrib(ok, l.rCampo(tcStr, u"cSitTrib"_tag).AsString());
    ISSQN.vDeducao = l.rCampo(tcDe2, u"vDeducao"_tag).AsCurrency();
    ISSQN.vOutro = l.rCampo(tcDe2, u"vOutro"_tag).AsCurrency();
    ISSQN.vDescIncond = l.rCampo(tcDe2, u"vDescIncond"_tag).AsCurrency();
    ISSQN.vDescCond = l.rCampo(tcDe2, u"vDescCond"_tag).AsCurrency();
    ISSQN.vISSRet = l.rCampo(tcDe2, u"vISSRet"_tag).AsCurrency();
    ISSQN.indISS = StrToindISS(ok, l.rCampo(tcStr, u"indISS"_tag).AsString());
    ISSQN.cServico = l.rCampo(tcStr, u"cServico"_tag).AsString();
    ISSQN.cMun = l.rCampo(tcInt, u"cMun"_tag).AsInteger();
    ISSQN.cPais = l.rCampo(tcInt, u"cPais"_tag).AsInteger();
    ISSQN.nProcesso = l.rCampo(tcStr, u"nProcesso"_tag).AsString();
    ISSQN.indIncentivo = StrToindIncentivo(ok, l.rCampo(tcStr, u"indIncentivo"_tag).AsString());
}

// Each tax group lies at level 3 of imposto; an absent one leaves its
// members as they are.
void ReadTaxGroups(TLeitor& l, TImposto& Imposto, TTipoNFe tpNF) {
    if (!l.rExtrai(3, u"ICMS"_tag).empty()) ReadICMS(l, Imposto.ICMS);
    if (!l.rExtrai(3, u"ICMSUFDest"_tag).empty()) ReadICMSUFDest(l, Imposto.ICMSUFDest);
    if (!l.rExtrai(3, u"IPI"_tag).empty()) ReadIPI(l, Imposto.IPI, tpNF);
    if (!l.rExtrai(3, u"II"_tag).empty()) ReadII(l, Imposto.II);
    if (!l.rExtrai(3, u"PIS"_tag).empty()) ReadPIS(l, Imposto.PIS);
    if (!l.rExtrai(3, u"PISST"_tag).empty()) ReadPISST(l, Imposto.PISST);
    if (!l.rExtrai(3, u"COFINS"_tag).empty()) ReadCOFINS(l, Imposto.COFINS);
    if (!l.rExtrai(3, u"COFINSST"_tag).empty()) ReadCOFINSST(l, Imposto.COFINSST);
    if (!l.rExtrai(3, u"ISSQN"_tag).empty()) ReadISSQN(l, Imposto.ISSQN);
}

}  // namespace

void TNFeR::ReadImposto(TDetCollectionItem& Item) {
    TLeitor& l = m_leitor;
    TImposto& Imposto = Item.Imposto;

    // Without an imposto of its own the item has no taxes: the groups are not
    // looked for in whatever level 2 still holds (its prod, or for an item
    // without prod the previous item's groups).
    if (!l.rExtrai(2, u"imposto"_tag).empty()) {
        Imposto.vTotTrib = l.rCampo(tcDe2, u"vTotTrib"_tag).AsCurrency();
        ReadTaxGroups(l, Imposto, m_nfe->Ide.tpNF);
    } else {
        Imposto.vTotTrib = Currency();
    }

    // The tax returned with goods sent back, beside imposto in the item.
    if (!l.rExtrai(2, u"impostoDevol"_tag).empty()) {
        Item.pDevol = l.rCampo(tcDe2, u"pDevol"_tag).AsCurrency();
        if (!l.rExtrai(3, u"IPI"_tag).empty())
            Item.vIPIDevol = l.rCampo(tcDe2, u"vIPIDevol"_tag).AsCurrency();
    }
}

}  // namespace quorbel
