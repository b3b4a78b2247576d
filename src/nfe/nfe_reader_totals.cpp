// Totals, transport, billing and payment: the groups after the items, each
// found in the whole document.

#include "nfe/group_reading.h"
#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

Currency De2(TLeitor& l, const TagKey& tag) { return l.FieldAmount(tcDe2, tag); }
Text Str(TLeitor& l, const TagKey& tag) { return l.FieldText(tcStr, tag); }

void ReadICMSTot(TLeitor& l, TICMSTot& t) {
    t.vBC = De2(l, u"vBC"_tag);
    t.vICMS = De2(l, u"vICMS"_tag);
    t.vICMSDeson = De2(l, u"vICMSDeson"_tag);
    t.vFCPUFDest = De2(l, u"vFCPUFDest"_tag);
    t.vICMSUFDest = De2(l, u"vICMSUFDest"_tag);
    t.vICMSUFRemet = De2(l, u"vICMSUFRemet"_tag);
    t.vFCP = De2(l, u"vFCP"_tag);
    t.vBCST = De2(l, u"vBCST"_tag);
    t.vST = De2(l, u"vST"_tag);
    t.vFCPST = De2(l, u"vFCPST"_tag);
    t.vFCPSTRet = De2(l, u"vFCPSTRet"_tag);
    t.vProd = De2(l, u"vProd"_tag);
    t.vFrete = De2(l, u"vFrete"_tag);
    t.vSeg = De2(l, u"vSeg"_tag);
    t.vDesc = De2(l, u"vDesc"_tag);
    t.vII = De2(l, u"vII"_tag);
    t.vIPI = De2(l, u"vIPI"_tag);
    t.vIPIDevol = De2(l, u"vIPIDevol"_tag);
    t.vPIS = De2(l, u"vPIS"_tag);
    t.vCOFINS = De2(l, u"vCOFINS"_tag);
    t.vOutro = De2(l, u"vOutro"_tag);
    t.vNF = De2(l, u"vNF"_tag);
    t.vTotTrib = De2(l, u"vTotTrib"_tag);
}

void ReadISSQNtot(TLeitor& l, TISSQNtot& t, double versao) {
    t.vServ = De2(l, u"vServ"_tag);
    t.vBC = De2(l, u"vBC"_tag);
    t.vISS = De2(l, u"vISS"_tag);
    t.vPIS = De2(l, u"vPIS"_tag);
    t.vCOFINS = De2(l, u"vCOFINS"_tag);
    // Layout 2.00 has none of the rest: they keep their starting values.
    if (versao < 3) return;
    bool ok = false;  // an unlisted code is no error: the fallback stands
    t.dCompet = l.rCampo(tcDat, u"dCompet"_tag).AsDateTime();
    t.vDeducao = De2(l, u"vDeducao"_tag);
    t.vOutro = De2(l, u"vOutro"_tag);
    t.vDescIncond = De2(l, u"vDescIncond"_tag);
    t.vDescCond = De2(l, u"vDescCond"_tag);
    t.vISSRet = De2(l, u"vISSRet"_tag);
    t.cRegTrib = StrToRegTribISSQN(ok, Str(l, u"cRegTrib"_tag));
}

void ReadRetTrib(TLeitor& l, TretTrib& t) {
    t.vRetPIS = De2(l, u"vRetPIS"_tag);
    t.vRetCOFINS = De2(l, u"vRetCOFINS"_tag);
    t.vRetCSLL = De2(l, u"vRetCSLL"_tag);
    t.vBCIRRF = De2(l, u"vBCIRRF"_tag);
    t.vIRRF = De2(l, u"vIRRF"_tag);
    t.vBCRetPrev = De2(l, u"vBCRetPrev"_tag);
    t.vRetPrev = De2(l, u"vRetPrev"_tag);
}

void ReadTransporta(TLeitor& l, TTransporta& t) {
    t.CNPJCPF = l.rCampoCNPJCPF();
    t.xNome = Str(l, u"xNome"_tag);
    t.IE = Str(l, u"IE"_tag);
    t.xEnder = Str(l, u"xEnder"_tag);
    t.xMun = Str(l, u"xMun"_tag);
    t.UF = Str(l, u"UF"_tag);
}

void ReadRetTransp(TLeitor& l, TretTransp& t) {
    t.vServ = De2(l, u"vServ"_tag);
    t.vBCRet = De2(l, u"vBCRet"_tag);
    t.pICMSRet = De2(l, u"pICMSRet"_tag);
    t.vICMSRet = De2(l, u"vICMSRet"_tag);
    t.CFOP = l.FieldText(tcEsp, u"CFOP"_tag);
    // Strict: an absent, empty or non-numeric code raises
    // "'%s' is not a valid integer value" and ends the load.
    t.cMunFG = l.rCampo(tcStr, u"cMunFG"_tag).AsInteger();
}

// A towing vehicle or a trailer: plate, state, carrier registration.
template <class Vehicle>
void ReadVehicle(TLeitor& l, Vehicle& v) {
    v.placa = Str(l, u"placa"_tag);
    v.UF = Str(l, u"UF"_tag);
    v.RNTC = Str(l, u"RNTC"_tag);
}

void ReadVol(TLeitor& l, TVolCollectionItem& v) {
    v.qVol = l.FieldInteger(tcInt, u"qVol"_tag);
    v.esp = Str(l, u"esp"_tag);
    v.marca = Str(l, u"marca"_tag);
    v.nVol = Str(l, u"nVol"_tag);
    v.pesoL = l.FieldAmount(tcDe3, u"pesoL"_tag);
    v.pesoB = l.FieldAmount(tcDe3, u"pesoB"_tag);
    ReadRepeatedGroup(l, 3, u"lacres"_tag, v.Lacres,
                      [&](TLacresCollectionItem& lacre) { lacre.nLacre = Str(l, u"nLacre"_tag); });
}

void ReadPayment(TLeitor& l, TpagCollectionItem& p) {
    bool ok = false;  // an unlisted code is no error: the fallback stands
    p.tPag = StrToFormaPagamento(ok, Str(l, u"tPag"_tag));
    p.vPag = De2(l, u"vPag"_tag);
    // Without a card the payment keeps tiNaoInformado and bcVisa.
    if (l.rExtrai(2, u"card"_tag).empty()) return;
    p.tpIntegra = StrTotpIntegra(ok, Str(l, u"tpIntegra"_tag));
    p.CNPJ = Str(l, u"CNPJ"_tag);
    p.tBand = StrToBandeiraCartao(ok, Str(l, u"tBand"_tag));
    p.cAut = Str(l, u"cAut"_tag);
}

}  // namespace

void TNFeR::ReadTotal() {
    TLeitor& l = m_leitor;
    TTotal& total = NFe().Total;
    if (l.rExtrai(1, u"total"_tag).empty()) return;
    if (!l.rExtrai(2, u"ICMSTot"_tag).empty()) ReadICMSTot(l, total.ICMSTot);
    if (!l.rExtrai(2, u"ISSQNtot"_tag).empty())
        ReadISSQNtot(l, total.ISSQNtot, NFe().infNFe.Versao());
    if (!l.rExtrai(2, u"retTrib"_tag).empty()) ReadRetTrib(l, total.retTrib);
}

void TNFeR::ReadTransp() {
    TLeitor& l = m_leitor;
    TTransp& transp = NFe().Transp;
    if (l.rExtrai(1, u"transp"_tag).empty()) return;
    bool ok = false;  // an unlisted code is no error: the fallback stands
    transp.modFrete = StrTomodFrete(ok, Str(l, u"modFrete"_tag));
    transp.vagao = Str(l, u"vagao"_tag);
    transp.balsa = Str(l, u"balsa"_tag);

    if (!l.rExtrai(2, u"transporta"_tag).empty()) ReadTransporta(l, transp.Transporta);
    if (!l.rExtrai(2, u"retTransp"_tag).empty()) ReadRetTransp(l, transp.retTransp);
    if (!l.rExtrai(2, u"veicTransp"_tag).empty()) ReadVehicle(l, transp.veicTransp);
    ReadRepeatedGroup(l, 2, u"reboque"_tag, transp.Reboque,
                      [&](TreboqueCollectionItem& reboque) { ReadVehicle(l, reboque); });
    ReadRepeatedGroup(l, 2, u"vol"_tag, transp.Vol,
                      [&](TVolCollectionItem& vol) { ReadVol(l, vol); });
}

void TNFeR::ReadCobr() {
    TLeitor& l = m_leitor;
    TCobr& cobr = NFe().Cobr;
    if (l.rExtrai(1, u"cobr"_tag).empty()) return;
    // fat and dup are found in the whole document, not only inside cobr.
    if (!l.rExtrai(1, u"fat"_tag).empty()) {
        cobr.Fat.nFat = Str(l, u"nFat"_tag);
        cobr.Fat.vOrig = De2(l, u"vOrig"_tag);
        cobr.Fat.vDesc = De2(l, u"vDesc"_tag);
        cobr.Fat.vLiq = De2(l, u"vLiq"_tag);
    }
    ReadRepeatedGroup(l, 1, u"dup"_tag, cobr.Dup, [&](TDupCollectionItem& dup) {
        dup.nDup = Str(l, u"nDup"_tag);
        dup.dVenc = l.rCampo(tcDat, u"dVenc"_tag).AsDateTime();
        dup.vDup = De2(l, u"vDup"_tag);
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
        if (!l.rExtrai(1, u"pag"_tag).empty()) pag.vTroco = De2(l, u"vTroco"_tag);
        payment = u"detPag";
    }
    ReadRepeatedGroup(l, 1, payment, pag, [&](TpagCollectionItem& item) { ReadPayment(l, item); });
}

}  // namespace quorbel
