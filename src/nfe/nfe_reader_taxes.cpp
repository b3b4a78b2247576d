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

// IPI: the CST is preset from the document's direction and replaced by that
// of IPITrib or IPINT, which stand inside IPI and are looked for within
// imposto.
void ReadIPI(TLeitor& l, TIPI& IPI, TTipoNFe tpNF) {
    IPI.clEnq = l.rCampo(tcStr, u"clEnq").AsString();
    IPI.CNPJProd = l.rCampo(tcStr, u"CNPJProd").AsString();
    IPI.cSelo = l.rCampo(tcStr, u"cSelo").AsString();
    IPI.qSelo = l.rCampo(tcInt, u"qSelo").AsInteger();
    IPI.cEnq = l.rCampo(tcStr, u"cEnq").AsString();
    IPI.CST = tpNF == TTipoNFe::tnEntrada ? TCstIpi::ipi03 : TCstIpi::ipi53;

    bool ok = false;
    if (!l.rExtrai(3, u"IPITrib").empty()) {
        IPI.CST = StrToCSTIPI(ok, l.rCampo(tcStr, u"CST").AsString());
        IPI.vBC = l.rCampo(tcDe2, u"vBC").AsCurrency();
        IPI.qUnid = l.rCampo(tcDe4, u"qUnid").AsCurrency();
        IPI.vUnid = l.rCampo(tcDe4, u"vUnid").AsCurrency();
        IPI.pIPI = l.rCampo(tcDe2, u"pIPI").AsCurrency();
        IPI.vIPI = l.rCampo(tcDe2, u"vIPI").AsCurrency();
    }
    if (!l.rExtrai(3, u"IPINT").empty())
        IPI.CST = StrToCSTIPI(ok, l.rCampo(tcStr, u"CST").AsString());
}

void ReadII(TLeitor& l, TII& II) {
    II.vBc = l.rCampo(tcDe2, u"vBC").AsCurrency();
    II.vDespAdu = l.rCampo(tcDe2, u"vDespAdu").AsCurrency();
    II.vII = l.rCampo(tcDe2, u"vII").AsCurrency();
    II.vIOF = l.rCampo(tcDe2, u"vIOF").AsCurrency();
}

// PIS and COFINS: the wrapper, whatever its variant (Aliq, Qtde, NT, Outr).
void ReadPIS(TLeitor& l, TPIS& PIS) {
    bool ok = false;
    PIS.CST = StrToCSTPIS(ok, l.rCampo(tcStr, u"CST").AsString());
    PIS.vBC = l.rCampo(tcDe2, u"vBC").AsCurrency();
    PIS.pPIS = l.rCampo(tcDe2, u"pPIS").AsCurrency();
    PIS.vPIS = l.rCampo(tcDe2, u"vPIS").AsCurrency();
    PIS.qBCProd = l.rCampo(tcDe4, u"qBCProd").AsCurrency();
    PIS.vAliqProd = l.rCampo(tcDe4, u"vAliqProd").AsCurrency();
}

void ReadPISST(TLeitor& l, TPISST& PISST) {
    PISST.vBc = l.rCampo(tcDe2, u"vBC").AsCurrency();
    PISST.pPis = l.rCampo(tcDe2, u"pPIS").AsCurrency();
    PISST.qBCProd = l.rCampo(tcDe4, u"qBCProd").AsCurrency();
    PISST.vAliqProd = l.rCampo(tcDe4, u"vAliqProd").AsCurrency();
    PISST.vPIS = l.rCampo(tcDe2, u"vPIS").AsCurrency();
}

void ReadCOFINS(TLeitor& l, TCOFINS& COFINS) {
    bool ok = false;
    COFINS.CST = StrToCSTCOFINS(ok, l.rCampo(tcStr, u"CST").AsString());
    COFINS.vBC = l.rCampo(tcDe2, u"vBC").AsCurrency();
    COFINS.pCOFINS = l.rCampo(tcDe2, u"pCOFINS").AsCurrency();
    COFINS.qBCProd = l.rCampo(tcDe4, u"qBCProd").AsCurrency();
    COFINS.vAliqProd = l.rCampo(tcDe4, u"vAliqProd").AsCurrency();
    COFINS.vCOFINS = l.rCampo(tcDe2, u"vCOFINS").AsCurrency();
}

void ReadCOFINSST(TLeitor& l, TCOFINSST& COFINSST) {
    COFINSST.vBC = l.rCampo(tcDe2, u"vBC").AsCurrency();
    COFINSST.pCOFINS = l.rCampo(tcDe2, u"pCOFINS").AsCurrency();
    COFINSST.qBCProd = l.rCampo(tcDe4, u"qBCProd").AsCurrency();
    COFINSST.vAliqProd = l.rCampo(tcDe4, u"vAliqProd").AsCurrency();
    COFINSST.vCOFINS = l.rCampo(tcDe2, u"vCOFINS").AsCurrency();
}

// The fields of every layout: cSitTrib before 3.10, indISS and the rest from it.
void ReadISSQN(TLeitor& l, TISSQN& ISSQN) {
    bool ok = false;
    ISSQN.vBC = l.rCampo(tcDe2, u"vBC").AsCurrency();
    ISSQN.vAliq = l.rCampo(tcDe2, u"vAliq").AsCurrency();
    ISSQN.vISSQN = l.rCampo(tcDe2, u"vISSQN").AsCurrency();
    ISSQN.cMunFG = l.rCampo(tcInt, u"cMunFG").AsInteger();
    ISSQN.cListServ = l.rCampo(tcStr, u"cListServ").AsString();
    ISSQN.cSitTrib = StrToISSQNcSitTrib(ok, l.rCampo(tcStr, u"cSitTrib").AsString());
    ISSQN.vDeducao = l.rCampo(tcDe2, u"vDeducao").AsCurrency();
    ISSQN.vOutro = l.rCampo(tcDe2, u"vOutro").AsCurrency();
    ISSQN.vDescIncond = l.rCampo(tcDe2, u"vDescIncond").AsCurrency();
    ISSQN.vDescCond = l.rCampo(tcDe2, u"vDescCond").AsCurrency();
    ISSQN.vISSRet = l.rCampo(tcDe2, u"vISSRet").AsCurrency();
    ISSQN.indISS = StrToindISS(ok, l.rCampo(tcStr, u"indISS").AsString());
    ISSQN.cServico = l.rCampo(tcStr, u"cServico").AsString();
    ISSQN.cMun = l.rCampo(tcInt, u"cMun").AsInteger();
    ISSQN.cPais = l.rCampo(tcInt, u"cPais").AsInteger();
    ISSQN.nProcesso = l.rCampo(tcStr, u"nProcesso").AsString();
    ISSQN.indIncentivo = StrToindIncentivo(ok, l.rCampo(tcStr, u"indIncentivo").AsString());
}

// Each tax group lies at level 3 of imposto; an absent one leaves its
// members as they are.
void ReadTaxGroups(TLeitor& l, TImposto& Imposto, TTipoNFe tpNF) {
    if (!l.rExtrai(3, u"ICMS").empty()) ReadICMS(l, Imposto.ICMS);
    if (!l.rExtrai(3, u"ICMSUFDest").empty()) ReadICMSUFDest(l, Imposto.ICMSUFDest);
    if (!l.rExtrai(3, u"IPI").empty()) ReadIPI(l, Imposto.IPI, tpNF);
    if (!l.rExtrai(3, u"II").empty()) ReadII(l, Imposto.II);
    if (!l.rExtrai(3, u"PIS").empty()) ReadPIS(l, Imposto.PIS);
    if (!l.rExtrai(3, u"PISST").empty()) ReadPISST(l, Imposto.PISST);
    if (!l.rExtrai(3, u"COFINS").empty()) ReadCOFINS(l, Imposto.COFINS);
    if (!l.rExtrai(3, u"COFINSST").empty()) ReadCOFINSST(l, Imposto.COFINSST);
    if (!l.rExtrai(3, u"ISSQN").empty()) ReadISSQN(l, Imposto.ISSQN);
}

}  // namespace

void TNFeR::ReadImposto(TDetCollectionItem& Item) {
    TLeitor& l = m_leitor;
    TImposto& Imposto = Item.Imposto;

    // Without an imposto of its own the item has no taxes: the groups are not
    // looked for in whatever level 2 still holds (its prod, or for an item
    // without prod the previous item's groups).
    if (!l.rExtrai(2, u"imposto").empty()) {
        Imposto.vTotTrib = l.rCampo(tcDe2, u"vTotTrib").AsCurrency();
        ReadTaxGroups(l, Imposto, m_nfe->Ide.tpNF);
    } else {
        Imposto.vTotTrib = Currency();
    }

    // The tax returned with goods sent back, beside imposto in the item.
    if (!l.rExtrai(2, u"impostoDevol").empty()) {
        Item.pDevol = l.rCampo(tcDe2, u"pDevol").AsCurrency();
        if (!l.rExtrai(3, u"IPI").empty())
            Item.vIPIDevol = l.rCampo(tcDe2, u"vIPIDevol").AsCurrency();
    }
}

}  // namespace quorbel
