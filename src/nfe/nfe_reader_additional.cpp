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
    // Level 2 searches for each occurrence inside the group the caller extracted at level 1
    // (infAdic here), and each occurrence fills one collection entry.
    ReadRepeatedGroup(l, 2, tag, observations, [&](auto& obs) {
        // xCampo is an attribute of the obsCont or obsFisco element itself, while xTexto is a
        // child element.
        obs.xCampo = l.rAtributo(u"xCampo").AsString();
        obs.xTexto = l.FieldText(tcStr, u"xTexto"_tag);
    });
}

}  // namespace

void TNFeR::ReadInfAdic() {
    TLeitor& l = m_leitor;
    // Without an infAdic group nothing is touched, so InfAdic keeps whatever it held before this
    // read.
    if (l.rExtrai(1, u"infAdic"_tag).empty()) return;
    TInfAdic& infAdic = NFe().InfAdic;
    infAdic.infAdFisco = l.FieldText(tcStr, u"infAdFisco"_tag);
    infAdic.infCpl = l.FieldText(tcStr, u"infCpl"_tag);
    ReadObservations(l, u"obsCont", infAdic.obsCont);
    ReadObservations(l, u"obsFisco", infAdic.obsFisco);
    ReadRepeatedGroup(l, 2, u"procRef"_tag, infAdic.procRef, [&](TprocRefCollectionItem& proc) {
        // ok is set by the conversion and never read, so an unlisted indProc code raises no error
        // and the conversion's fallback value stands.
        bool ok = false;
        proc.nProc = l.FieldText(tcStr, u"nProc"_tag);
        proc.indProc = StrToindProc(ok, l.FieldText(tcStr, u"indProc"_tag));
    });
}

void TNFeR::ReadExporta() {
    TLeitor& l = m_leitor;
    // As in the other readers here, an absent group returns early and leaves the model's fields as
    // they were.
    if (l.rExtrai(1, u"exporta"_tag).empty()) return;
    TExporta& exporta = NFe().exporta;
    // The fields of every layout, whatever the document's version.
    exporta.UFembarq = l.FieldText(tcStr, u"UFEmbarq"_tag);
    exporta.xLocEmbarq = l.FieldText(tcStr, u"xLocEmbarq"_tag);
    exporta.UFSaidaPais = l.FieldText(tcStr, u"UFSaidaPais"_tag);
    exporta.xLocExporta = l.FieldText(tcStr, u"xLocExporta"_tag);
    exporta.xLocDespacho = l.FieldText(tcStr, u"xLocDespacho"_tag);
}

void TNFeR::ReadCompra() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"compra"_tag).empty()) return;
    TCompra& compra = NFe().compra;
    compra.xNEmp = l.FieldText(tcStr, u"xNEmp"_tag);
    compra.xPed = l.FieldText(tcStr, u"xPed"_tag);
    compra.xCont = l.FieldText(tcStr, u"xCont"_tag);
}

void TNFeR::ReadCana() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"cana"_tag).empty()) return;
    TCana& cana = NFe().cana;
    cana.safra = l.FieldText(tcStr, u"safra"_tag);
    cana.ref = l.FieldText(tcStr, u"ref"_tag);
    cana.qTotMes = l.FieldReal(tcDe10, u"qTotMes"_tag);
    cana.qTotAnt = l.FieldReal(tcDe10, u"qTotAnt"_tag);
    cana.qTotGer = l.FieldReal(tcDe10, u"qTotGer"_tag);
    // The three amounts are stored as written; vLiqFor is not computed from vFor and vTotDed, and
    // no check ties them together.
    cana.vFor = l.FieldAmount(tcDe2, u"vFor"_tag);
    cana.vTotDed = l.FieldAmount(tcDe2, u"vTotDed"_tag);
    cana.vLiqFor = l.FieldAmount(tcDe2, u"vLiqFor"_tag);
    // forDia and deduc are both searched at level 2, inside the cana group extracted above, one
    // entry per occurrence.
    ReadRepeatedGroup(l, 2, u"forDia"_tag, cana.fordia, [&](TForDiaCollectionItem& day) {
        // Strict: a missing or malformed day ends the load.
        day.dia = StrToInt(l.rAtributo(u"dia").AsString());
        day.qtde = l.FieldAmount(tcDe10, u"qtde"_tag);
    });
    ReadRepeatedGroup(l, 2, u"deduc"_tag, cana.deduc, [&](TDeducCollectionItem& deduction) {
        deduction.xDed = l.FieldText(tcStr, u"xDed"_tag);
        deduction.vDed = l.FieldAmount(tcDe2, u"vDed"_tag);
    });
}

}  // namespace quorbel
