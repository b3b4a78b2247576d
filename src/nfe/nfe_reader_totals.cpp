// Totals, transport, billing and payment: the groups after the items, each
// found in the whole document.

#include "nfe/group_reading.h"
#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

Currency De2(TLeitor& l, TextView tag) { return l.rCampo(tcDe2, tag).AsCurrency(); }
Text Str(TLeitor& l, TextView tag) { return l.rCampo(tcStr, tag).AsString(); }

void ReadICMSTot(TLeitor& l, TICMSTot& t) {
    t.vBC = De2(l, u"vBC");
    t.vICMS = De2(l, u"vICMS");
    t.vICMSDeson = De2(l, u"vICMSDeson");
    t.vFCPUFDest = De2(l, u"vFCPUFDest");
    t.vICMSUFDest = De2(l, u"vICMSUFDest");
    t.vICMSUFRemet = De2(l, u"vICMSUFRemet");
    t.vFCP = De2(l, u"vFCP");
    t.vBCST = De2(l, u"vBCST");
    t.vST = De2(l, u"vST");
    t.vFCPST = De2(l, u"vFCPST");
    t.vFCPSTRet = De2(l, u"vFCPSTRet");
    t.vProd = De2(l, u"vProd");
    t.vFrete = De2(l, u"vFrete");
    t.vSeg = De2(l, u"vSeg");
    t.vDesc = De2(l, u"vDesc");
    t.vII = De2(l, u"vII");
    t.vIPI = De2(l, u"vIPI");
    t.vIPIDevol = De2(l, u"vIPIDevol");
    t.vPIS = De2(l, u"vPIS");
    t.vCOFINS = De2(l, u"vCOFINS");
    t.vOutro = De2(l, u"vOutro");
    t.vNF = De2(l, u"vNF");
    t.vTotTrib = De2(l, u"vTotTrib");
}

void ReadISSQNtot(TLeitor& l, TISSQNtot& t, double versao) {
    t.vServ = De2(l, u"vServ");
    t.vBC = De2(l, u"vBC");
    t.vISS = De2(l, u"vISS");
    t.vPIS = De2(l, u"vPIS");
    t.vCOFINS = De2(l, u"vCOFINS");
    // Layout 2.00 has none of the rest: they keep their starting values.
    if (versao < 3) return;
    bool ok = false;  // an unlisted code is no error: the fallback stands
    t.dCompet = l.rCampo(tcDat, u"dCompet").AsDateTime();
    t.vDeducao = De2(l, u"vDeducao");
    t.vOutro = De2(l, u"vOutro");
    t.vDescIncond = De2(l, u"vDescIncond");
    t.vDescCond = De2(l, u"vDescCond");
    t.vISSRet = De2(l, u"vISSRet");
    t.cRegTrib = StrToRegTribISSQN(ok, Str(l, u"cRegTrib"));
}

void ReadRetTrib(TLeitor& l, TretTrib& t) {
    t.vRetPIS = De2(l, u"vRetPIS");
    t.vRetCOFINS = De2(l, u"vRetCOFINS");
    t.vRetCSLL = De2(l, u"vRetCSLL");
    t.vBCIRRF = De2(l, u"vBCIRRF");
    t.vIRRF = De2(l, u"vIRRF");
    t.vBCRetPrev = De2(l, u"vBCRetPrev");
    t.vRetPrev = De2(l, u"vRetPrev");
}

void ReadTransporta(TLeitor& l, TTransporta& t) {
    t.CNPJCPF = l.rCampoCNPJCPF();
    t.xNome = Str(l, u"xNome");
    t.IE = Str(l, u"IE");
    t.xEnder = Str(l, u"xEnder");
    t.xMun = Str(l, u"xMun");
    t.UF = Str(l, u"UF");
}

void ReadRetTransp(TLeitor& l, TretTransp& t) {
    t.vServ = De2(l, u"vServ");
    t.vBCRet = De2(l, u"vBCRet");
    t.pICMSRet = De2(l, u"pICMSRet");
    t.vICMSRet = De2(l, u"vICMSRet");
    t.CFOP = l.rCampo(tcEsp, u"CFOP").AsString();
    // Strict: an absent, empty or non-numeric code raises
    // "'%s' is not a valid integer value" and ends the load.
    t.cMunFG = l.rCampo(tcStr, u"cMunFG").AsInteger();
}

// A towing vehicle or a trailer: plate, state, carrier registration.
template <class Vehicle>
void ReadVehicle(TLeitor& l, Vehicle& v) {
    v.placa = Str(l, u"placa");
    v.UF = Str(l, u"UF");
    v.RNTC = Str(l, u"RNTC");
}

void ReadVol(TLeitor& l, TVolCollectionItem& v) {
    v.qVol = l.rCampo(tcInt, u"qVol").AsInteger();
    v.esp = Str(l, u"esp");
    v.marca = Str(l, u"marca");
    v.nVol = Str(l, u"nVol");
    v.pesoL = l.rCampo(tcDe3, u"pesoL").AsCurrency();
    v.pesoB = l.rCampo(tcDe3, u"pesoB").AsCurrency();
    ReadRepeatedGroup(l, 3, u"lacres", v.Lacres,
                      [&](TLacresCollectionItem& lacre) { lacre.nLacre = Str(l, u"nLacre"); });
}

void ReadPayment(TLeitor& l, TpagCollectionItem& p) {
    bool ok = false;  // an unlisted code is no error: the fallback stands
    p.tPag = StrToFormaPagamento(ok, Str(l, u"tPag"));
    p.vPag = De2(l, u"vPag");
    // Without a card the payment keeps tiNaoInformado and bcVisa.
    if (l.rExtrai(2, u"card").empty()) return;
    p.tpIntegra = StrTotpIntegra(ok, Str(l, u"tpIntegra"));
    p.CNPJ = Str(l, u"CNPJ");
    p.tBand = StrToBandeiraCartao(ok, Str(l, u"tBand"));
    p.cAut = Str(l, u"cAut");
}

}  // namespace

void TNFeR::ReadTotal() {
    TLeitor& l = m_leitor;
    TTotal& total = NFe().Total;
    if (l.rExtrai(1, u"total").empty()) return;
    if (!l.rExtrai(2, u"ICMSTot").empty()) ReadICMSTot(l, total.ICMSTot);
    if (!l.rExtrai(2, u"ISSQNtot").empty()) ReadISSQNtot(l, total.ISSQNtot, NFe().infNFe.Versao());
    if (!l.rExtrai(2, u"retTrib").empty()) ReadRetTrib(l, total.retTrib);
}

void TNFeR::ReadTransp() {
    TLeitor& l = m_leitor;
    TTransp& transp = NFe().Transp;
    if (l.rExtrai(1, u"transp").empty()) return;
    bool ok = false;  // an unlisted code is no error: the fallback stands
    transp.modFrete = StrTomodFrete(ok, Str(l, u"modFrete"));
    transp.vagao = Str(l, u"vagao");
    transp.balsa = Str(l, u"balsa");

    if (!l.rExtrai(2, u"transporta").empty()) ReadTransporta(l, transp.Transporta);
    if (!l.rExtrai(2, u"retTransp").empty()) ReadRetTransp(l, transp.retTransp);
    if (!l.rExtrai(2, u"veicTransp").empty()) ReadVehicle(l, transp.veicTransp);
    ReadRepeatedGroup(l, 2, u"reboque", transp.Reboque,
                      [&](TreboqueCollectionItem& reboque) { ReadVehicle(l, reboque); });
    ReadRepeatedGroup(l, 2, u"vol", transp.Vol, [&](TVolCollectionItem& vol) { ReadVol(l, vol); });
}

void TNFeR::ReadCobr() {
    TLeitor& l = m_leitor;
    TCobr& cobr = NFe().Cobr;
    if (l.rExtrai(1, u"cobr").empty()) return;
    // fat and dup are found in the whole document, not only inside cobr.
    if (!l.rExtrai(1, u"fat").empty()) {
        cobr.Fat.nFat = Str(l, u"nFat");
        cobr.Fat.vOrig = De2(l, u"vOrig");
        cobr.Fat.vDesc = De2(l, u"vDesc");
        cobr.Fat.vLiq = De2(l, u"vLiq");
    }
    ReadRepeatedGroup(l, 1, u"dup", cobr.Dup, [&](TDupCollectionItem& dup) {
        dup.nDup = Str(l, u"nDup");
        dup.dVenc = l.rCampo(tcDat, u"dVenc").AsDateTime();
        dup.vDup = De2(l, u"vDup");
    });
}

void TNFeR::ReadPag() {
    TLeitor& l = m_leitor;
    TpagCollection& pag = NFe().pag;
    const double versao = NFe().infNFe.Versao();
    // Layout 2.00 has no payment group: the collection is left as it is.
    if (versao < 3) return;
    // From 4.00 on, one pag holds the change and a detPag per payment; before,
    // each pag is one payment.
    TextView payment = u"pag";
    if (versao >= 4) {
        if (!l.rExtrai(1, u"pag").empty()) pag.vTroco = De2(l, u"vTroco");
        payment = u"detPag";
    }
    ReadRepeatedGroup(l, 1, payment, pag, [&](TpagCollectionItem& item) { ReadPayment(l, item); });
}

}  // namespace quorbel
