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
        obs.xTexto = l.rCampo(tcStr, u"xTexto").AsString();
    });
}

}  // namespace

void TNFeR::ReadInfAdic() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"infAdic").empty()) return;
    TInfAdic& infAdic = NFe().InfAdic;
    infAdic.infAdFisco = l.rCampo(tcStr, u"infAdFisco").AsString();
    infAdic.infCpl = l.rCampo(tcStr, u"infCpl").AsString();
    ReadObservations(l, u"obsCont", infAdic.obsCont);
    ReadObservations(l, u"obsFisco", infAdic.obsFisco);
    ReadRepeatedGroup(l, 2, u"procRef", infAdic.procRef, [&](TprocRefCollectionItem& proc) {
        bool ok = false;
        proc.nProc = l.rCampo(tcStr, u"nProc").AsString();
        proc.indProc = StrToindProc(ok, l.rCampo(tcStr, u"indProc").AsString());
    });
}

void TNFeR::ReadExporta() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"exporta").empty()) return;
    TExporta& exporta = NFe().exporta;
    // The fields of every layout, whatever the document's version.
    exporta.UFembarq = l.rCampo(tcStr, u"UFEmbarq").AsString();
    exporta.xLocEmbarq = l.rCampo(tcStr, u"xLocEmbarq").AsString();
    exporta.UFSaidaPais = l.rCampo(tcStr, u"UFSaidaPais").AsString();
    exporta.xLocExporta = l.rCampo(tcStr, u"xLocExporta").AsString();
    exporta.xLocDespacho = l.rCampo(tcStr, u"xLocDespacho").AsString();
}

void TNFeR::ReadCompra() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"compra").empty()) return;
    TCompra& compra = NFe().compra;
    compra.xNEmp = l.rCampo(tcStr, u"xNEmp").AsString();
    compra.xPed = l.rCampo(tcStr, u"xPed").AsString();
    compra.xCont = l.rCampo(tcStr, u"xCont").AsString();
}

void TNFeR::ReadCana() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"cana").empty()) return;
    TCana& cana = NFe().cana;
    cana.safra = l.rCampo(tcStr, u"safra").AsString();
    cana.ref = l.rCampo(tcStr, u"ref").AsString();
    cana.qTotMes = l.rCampo(tcDe10, u"qTotMes").AsDouble();
    cana.qTotAnt = l.rCampo(tcDe10, u"qTotAnt").AsDouble();
    cana.qTotGer = l.rCampo(tcDe10, u"qTotGer").AsDouble();
    cana.vFor = l.rCampo(tcDe2, u"vFor").AsCurrency();
    cana.vTotDed = l.rCampo(tcDe2, u"vTotDed").AsCurrency();
    cana.vLiqFor = l.rCampo(tcDe2, u"vLiqFor").AsCurrency();
    ReadRepeatedGroup(l, 2, u"forDia", cana.fordia, [&](TForDiaCollectionItem& day) {
        // Strict: a missing or malformed day ends the load.
        day.dia = StrToInt(l.rAtributo(u"dia").AsString());
        day.qtde = l.rCampo(tcDe10, u"qtde").AsCurrency();
    });
    ReadRepeatedGroup(l, 2, u"deduc", cana.deduc, [&](TDeducCollectionItem& deduction) {
        deduction.xDed = l.rCampo(tcStr, u"xDed").AsString();
        deduction.vDed = l.rCampo(tcDe2, u"vDed").AsCurrency();
    });
}

}  // namespace quorbel
