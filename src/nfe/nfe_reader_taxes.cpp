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
    ICMS.orig = StrToOrig(ok, l.FieldText(tcStr, u"orig"_tag));
    ICMS.CST = StrToCSTICMS(ok, l.FieldText(tcStr, u"CST"_tag));
    // Read as a number: the code is its decimal text, "0" when absent.
    ICMS.CSOSN = StrToCSOSNIcms(ok, l.rCampo(tcInt, u"CSOSN"_tag).AsString());
    ICMS.modBC = StrTomodBC(ok, l.FieldText(tcStr, u"modBC"_tag));
    ICMS.pRedBC = l.FieldAmount(tcDe2, u"pRedBC"_tag);
    ICMS.vBC = l.FieldAmount(tcDe2, u"vBC"_tag);
    ICMS.pICMS = l.FieldAmount(tcDe2, u"pICMS"_tag);
    ICMS.vICMSOp = l.FieldAmount(tcDe2, u"vICMSOp"_tag);
    ICMS.pDif = l.FieldAmount(tcDe4, u"pDif"_tag);
    ICMS.vICMSDif = l.FieldAmount(tcDe2, u"vICMSDif"_tag);
    ICMS.vICMS = l.FieldAmount(tcDe2, u"vICMS"_tag);
    ICMS.vBCFCP = l.FieldAmount(tcDe2, u"vBCFCP"_tag);
    ICMS.pFCP = l.FieldAmount(tcDe4, u"pFCP"_tag);
    ICMS.vFCP = l.FieldAmount(tcDe2, u"vFCP"_tag);
    ICMS.modBCST = StrTomodBCST(ok, l.FieldText(tcStr, u"modBCST"_tag));
    ICMS.pMVAST = l.FieldAmount(tcDe2, u"pMVAST"_tag);
    ICMS.pRedBCST = l.FieldAmount(tcDe2, u"pRedBCST"_tag);
    ICMS.vBCST = l.FieldAmount(tcDe2, u"vBCST"_tag);
    ICMS.pICMSST = l.FieldAmount(tcDe2, u"pICMSST"_tag);
    ICMS.vICMSST = l.FieldAmount(tcDe2, u"vICMSST"_tag);
    ICMS.vBCFCPST = l.FieldAmount(tcDe2, u"vBCFCPST"_tag);
    ICMS.pFCPST = l.FieldAmount(tcDe4, u"pFCPST"_tag);
    ICMS.vFCPST = l.FieldAmount(tcDe2, u"vFCPST"_tag);
    ICMS.UFST = l.FieldText(tcStr, u"UFST"_tag);
    ICMS.pBCOp = l.FieldAmount(tcDe2, u"pBCOp"_tag);
    ICMS.vBCSTRet = l.FieldAmount(tcDe2, u"vBCSTRet"_tag);
    ICMS.vICMSSTRet = l.FieldAmount(tcDe2, u"vICMSSTRet"_tag);
    ICMS.vICMSDeson = l.FieldAmount(tcDe2, u"vICMSDeson"_tag);
    ICMS.vBCFCPSTRet = l.FieldAmount(tcDe2, u"vBCFCPSTRet"_tag);
    ICMS.pFCPSTRet = l.FieldAmount(tcDe4, u"pFCPSTRet"_tag);
    ICMS.vFCPSTRet = l.FieldAmount(tcDe2, u"vFCPSTRet"_tag);
    ICMS.pST = l.FieldAmount(tcDe4, u"pST"_tag);
    ICMS.motDesICMS = StrTomotDesICMS(ok, l.FieldText(tcStr, u"motDesICMS"_tag));
    ICMS.pCredSN = l.FieldAmount(tcDe2, u"pCredSN"_tag);
    ICMS.vCredICMSSN = l.FieldAmount(tcDe2, u"vCredICMSSN"_tag);
    ICMS.vBCSTDest = l.FieldAmount(tcDe2, u"vBCSTDest"_tag);
    ICMS.vICMSSTDest = l.FieldAmount(tcDe2, u"vICMSSTDest"_tag);
    ICMS.CST = VerificaParSt(ICMS.CST, ICMS);
}

void ReadICMSUFDest(TLeitor& l, TICMSUFDest& UFDest) {
    UFDest.vBCUFDest = l.FieldAmount(tcDe2, u"vBCUFDest"_tag);
    UFDest.vBCFCPUFDest = l.FieldAmount(tcDe2, u"vBCFCPUFDest"_tag);
    UFDest.pFCPUFDest = l.FieldAmount(tcDe2, u"pFCPUFDest"_tag);
    UFDest.pICMSUFDest = l.FieldAmount(tcDe2, u"pICMSUFDest"_tag);
    UFDest.pICMSInter = l.FieldAmount(tcDe2, u"pICMSInter"_tag);
    UFDest.pICMSInterPart = l.FieldAmount(tcDe2, u"pICMSInterPart"_tag);
    UFDest.vFCPUFDest = l.FieldAmount(tcDe2, u"vFCPUFDest"_tag);
    UFDest.vICMSUFDest = l.FieldAmount(tcDe2, u"vICMSUFDest"_tag);
    UFDest.vICMSUFRemet = l.FieldAmount(tcDe2, u"vICMSUFRemet"_tag);
}

// IPI: the CST is preset from the document's direction and replaced by that
// of IPITrib or IPINT, which stand inside IPI and are looked for within
// imposto.
void ReadIPI(TLeitor& l, TIPI& IPI, TTipoNFe tpNF) {
    IPI.clEnq = l.FieldText(tcStr, u"clEnq"_tag);
    IPI.CNPJProd = l.FieldText(tcStr, u"CNPJProd"_tag);
    IPI.cSelo = l.FieldText(tcStr, u"cSelo"_tag);
    IPI.qSelo = l.FieldInteger(tcInt, u"qSelo"_tag);
    IPI.cEnq = l.FieldText(tcStr, u"cEnq"_tag);
    IPI.CST = tpNF == TTipoNFe::tnEntrada ? TCstIpi::ipi03 : TCstIpi::ipi53;

    bool ok = false;
    if (!l.rExtrai(3, u"IPITrib"_tag).empty()) {
        IPI.CST = StrToCSTIPI(ok, l.FieldText(tcStr, u"CST"_tag));
        IPI.vBC = l.FieldAmount(tcDe2, u"vBC"_tag);
        IPI.qUnid = l.FieldAmount(tcDe4, u"qUnid"_tag);
        IPI.vUnid = l.FieldAmount(tcDe4, u"vUnid"_tag);
        IPI.pIPI = l.FieldAmount(tcDe2, u"pIPI"_tag);
        IPI.vIPI = l.FieldAmount(tcDe2, u"vIPI"_tag);
    }
    if (!l.rExtrai(3, u"IPINT"_tag).empty())
        IPI.CST = StrToCSTIPI(ok, l.FieldText(tcStr, u"CST"_tag));
}

void ReadII(TLeitor& l, TII& II) {
    II.vBc = l.FieldAmount(tcDe2, u"vBC"_tag);
    II.vDespAdu = l.FieldAmount(tcDe2, u"vDespAdu"_tag);
    II.vII = l.FieldAmount(tcDe2, u"vII"_tag);
    II.vIOF = l.FieldAmount(tcDe2, u"vIOF"_tag);
}

// PIS and COFINS: the wrapper, whatever its variant (Aliq, Qtde, NT, Outr).
void ReadPIS(TLeitor& l, TPIS& PIS) {
    bool ok = false;
    PIS.CST = StrToCSTPIS(ok, l.FieldText(tcStr, u"CST"_tag));
    PIS.vBC = l.FieldAmount(tcDe2, u"vBC"_tag);
    PIS.pPIS = l.FieldAmount(tcDe2, u"pPIS"_tag);
    PIS.vPIS = l.FieldAmount(tcDe2, u"vPIS"_tag);
    PIS.qBCProd = l.FieldAmount(tcDe4, u"qBCProd"_tag);
    PIS.vAliqProd = l.FieldAmount(tcDe4, u"vAliqProd"_tag);
}

void ReadPISST(TLeitor& l, TPISST& PISST) {
    PISST.vBc = l.FieldAmount(tcDe2, u"vBC"_tag);
    PISST.pPis = l.FieldAmount(tcDe2, u"pPIS"_tag);
    PISST.qBCProd = l.FieldAmount(tcDe4, u"qBCProd"_tag);
    PISST.vAliqProd = l.FieldAmount(tcDe4, u"vAliqProd"_tag);
    PISST.vPIS = l.FieldAmount(tcDe2, u"vPIS"_tag);
}

void ReadCOFINS(TLeitor& l, TCOFINS& COFINS) {
    bool ok = false;
    COFINS.CST = StrToCSTCOFINS(ok, l.FieldText(tcStr, u"CST"_tag));
    COFINS.vBC = l.FieldAmount(tcDe2, u"vBC"_tag);
    COFINS.pCOFINS = l.FieldAmount(tcDe2, u"pCOFINS"_tag);
    COFINS.qBCProd = l.FieldAmount(tcDe4, u"qBCProd"_tag);
    COFINS.vAliqProd = l.FieldAmount(tcDe4, u"vAliqProd"_tag);
    COFINS.vCOFINS = l.FieldAmount(tcDe2, u"vCOFINS"_tag);
}

void ReadCOFINSST(TLeitor& l, TCOFINSST& COFINSST) {
    COFINSST.vBC = l.FieldAmount(tcDe2, u"vBC"_tag);
    COFINSST.pCOFINS = l.FieldAmount(tcDe2, u"pCOFINS"_tag);
    COFINSST.qBCProd = l.FieldAmount(tcDe4, u"qBCProd"_tag);
    COFINSST.vAliqProd = l.FieldAmount(tcDe4, u"vAliqProd"_tag);
    COFINSST.vCOFINS = l.FieldAmount(tcDe2, u"vCOFINS"_tag);
}

// The fields of every layout: cSitTrib before 3.10, indISS and the rest from it.
void ReadISSQN(TLeitor& l, TISSQN& ISSQN) {
    bool ok = false;
    ISSQN.vBC = l.FieldAmount(tcDe2, u"vBC"_tag);
    ISSQN.vAliq = l.FieldAmount(tcDe2, u"vAliq"_tag);
    ISSQN.vISSQN = l.FieldAmount(tcDe2, u"vISSQN"_tag);
    ISSQN.cMunFG = l.FieldInteger(tcInt, u"cMunFG"_tag);
    ISSQN.cListServ = l.FieldText(tcStr, u"cListServ"_tag);
    ISSQN.cSitTrib = StrToISSQNcSitTrib(ok, l.FieldText(tcStr, u"cSitTrib"_tag));
    ISSQN.vDeducao = l.FieldAmount(tcDe2, u"vDeducao"_tag);
    ISSQN.vOutro = l.FieldAmount(tcDe2, u"vOutro"_tag);
    ISSQN.vDescIncond = l.FieldAmount(tcDe2, u"vDescIncond"_tag);
    ISSQN.vDescCond = l.FieldAmount(tcDe2, u"vDescCond"_tag);
    ISSQN.vISSRet = l.FieldAmount(tcDe2, u"vISSRet"_tag);
    ISSQN.indISS = StrToindISS(ok, l.FieldText(tcStr, u"indISS"_tag));
    ISSQN.cServico = l.FieldText(tcStr, u"cServico"_tag);
    ISSQN.cMun = l.FieldInteger(tcInt, u"cMun"_tag);
    ISSQN.cPais = l.FieldInteger(tcInt, u"cPais"_tag);
    ISSQN.nProcesso = l.FieldText(tcStr, u"nProcesso"_tag);
    ISSQN.indIncentivo = StrToindIncentivo(ok, l.FieldText(tcStr, u"indIncentivo"_tag));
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
        Imposto.vTotTrib = l.FieldAmount(tcDe2, u"vTotTrib"_tag);
        ReadTaxGroups(l, Imposto, m_nfe->Ide.tpNF);
    } else {
        Imposto.vTotTrib = Currency();
    }

    // The tax returned with goods sent back, beside imposto in the item.
    if (!l.rExtrai(2, u"impostoDevol"_tag).empty()) {
        Item.pDevol = l.FieldAmount(tcDe2, u"pDevol"_tag);
        if (!l.rExtrai(3, u"IPI"_tag).empty())
            Item.vIPIDevol = l.FieldAmount(tcDe2, u"vIPIDevol"_tag);
    }
}

}  // namespace quorbel
