// Additional information, export, purchase and sugar-cane supply: read from
// the whole document after the items.

#include "core/strconv.h"
#include "nfe/group_reading.h"
#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

// obsCont and obsFisco: the field's name in the xCampo attribute.
template <class Observations>
void ReadObservations(TLeitor& l, TextView tag, Observations& observations) {
    ReadRepeatedGroup(l, 2, tag, observations, [&](auto& obs) {
        obs.xCampo = l.rAtributo(u"xCampo").AsString();
        obs.xTexto = l.rCampo(tcStr, u"xTexto"_tag).AsString();
    });
}

}  // namespace

void TNFeR::ReadInfAdic() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"infAdic"_tag).empty()) return;
    TInfAdic& infAdic = NFe().InfAdic;
    infAdic.infAdFisco = l.rCampo(tcStr, u"infAdFisco"_tag).AsString();
    infAdic.infCpl = l.rCampo(tcStr, u"infCpl"_tag).AsString();
    ReadObservations(l, u"obsCont", infAdic.obsCont);
    ReadObservations(l, u"obsFisco", infAdic.obsFisco);
    ReadRepeatedGroup(l, 2, u"procRef"_tag, infAdic.procRef, [&](TprocRefCollectionItem& proc) {
        bool ok = false;
        proc.nProc = l.rCampo(tcStr, u"nProc"_tag).AsString();
        proc.indProc = StrToindProc(ok, l.rCampo(tcStr, u"indProc"_tag).AsString());
    });
}

void TNFeR::ReadExporta() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"exporta"_tag).empty()) return;
    TExporta& exporta = NFe().exporta;
    // The fields of every layout, whatever the document's version.
    exporta.UFembarq = l.rCampo(tcStr, u"UFEmbarq"_tag).AsString();
    exporta.xLocEmbarq = l.rCampo(tcStr, u"xLocEmbarq"_tag).AsString();
    exporta.UFSaidaPais = l.rCampo(tcStr, u"UFSaidaPais"_tag).AsString();
    exporta.xLocExporta = l.rCampo(tcStr, u"xLocExporta"_tag).AsString();
    exporta.xLocDespacho = l.rCampo(tcStr, u"xLocDespacho"_tag).AsString();
}

void TNFeR::ReadCompra() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"compra"_tag).empty()) return;
    TCompra& compra = NFe().compra;
    compra.xNEmp = l.rCampo(tcStr, u"xNEmp"_tag).AsString();
    compra.xPed = l.rCampo(tcStr, u"xPed"_tag).AsString();
    compra.xCont = l.rCampo(tcStr, u"xCont"_tag).AsString();
}

void TNFeR::ReadCana() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"cana"_tag).empty()) return;
    TCana& cana = NFe().cana;
    cana.safra = l.rCampo(tcStr, u"safra"_tag).AsString();
    cana.ref = l.rCampo(tcStr, u"ref"_tag).AsString();
    cana.qTotMes = l.rCampo(tcDe10, u"qTotMes"_tag).AsDouble();
    cana.qTotAnt = l.rCampo(tcDe10, u"qTotAnt"_tag).AsDouble();
    cana.qTotGer = l.rCampo(tcDe10, u"qTotGer"_tag).AsDouble();
    cana.vFor = l.rCampo(tcDe2, u"vFor"_tag).AsCurrency();
    cana.vTotDed = l.rCampo(tcDe2, u"vTotDed"_tag).AsCurrency();
    cana.vLiqFor = l.rCampo(tcDe2, u"vLiqFor"_tag).AsCurrency();
    ReadRepeatedGroup(l, 2, u"forDia"_tag, cana.fordia, [&](TForDiaCollectionItem& day) {
        // Strict: a missing or malformed day ends the load.
        day.dia = StrToInt(l.rAtributo(u"dia").AsString());
        day.qtde = l.rCampo(tcDe10, u"qtde"_tag).AsCurrency();
    });
    ReadRepeatedGroup(l, 2, u"deduc"_tag, cana.deduc, [&](TDeducCollectionItem& deduction) {
        deduction.xDed = l.rCampo(tcStr, u"xDed"_tag).AsString();
        deduction.vDed = l.rCampo(tcDe2, u"vDed"_tag).AsCurrency();
    });
}

}  // namespace quorbel
