#include "nfe/nfe_reader.h"

#include "core/errors.h"
#include "reader/field_values.h"

namespace quorbel {

TNFeR::TNFeR(TNFe& AOwner) : m_nfe(&AOwner) {}

bool TNFeR::LerXml() {
    LerPrologo();

    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerRetirada();
    LerEntrega();
    LerAutXML();

    // Leaves the tag reader holding the whole document again, as it came
    // through the 8-bit code page.
    LerDet();

    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();

    LerInfAdic();
    LerExporta();
    LerCompra();
    LerCana();

    LerSignature();
    LerInfNFeSupl();
    LerProtNFe();
    return true;
}

void TNFeR::LerPrologo() {
    // The attribute searches run over the whole document.
    m_leitor.SetGrupo(m_leitor.Arquivo());

    // Only how versao is quoted decides; items quoted otherwise then fail
    // their number.
    m_aspas = Pos(u"versao=\"", m_leitor.Arquivo()) > 0 ? u'"' : u'\'';

    TInfNFe& inf = NFe().infNFe;
    // A later element's Id (the protocol's) stands in when infNFe has none.
    inf.ID = m_leitor.rAtributo(u"Id=", u"infNFe").AsString();
    if (OnlyNumber(inf.ID).empty()) throw Exception(T("Não encontrei o atributo: Id"));

    // The version is plain ASCII; it passes through the 8-bit code page.
    const Text versao = Widen(Narrow(m_leitor.rAtributo(u"versao=", u"infNFe").AsString()));
    // -1 counts as missing, like empty or non-numeric text.
    if (StringToFloatDef(versao, -1) == -1) throw Exception(T("Não encontrei o atributo: versao"));
    inf.SetVersao(StringToFloat(versao));
}

// The groups below are read in the order LerXml gives. A group that is not
// read yet leaves its members as they were.

void TNFeR::LerIde() {}
void TNFeR::LerEmit() {}
void TNFeR::LerAvulsa() {}
void TNFeR::LerDest() {}
void TNFeR::LerRetirada() {}
void TNFeR::LerEntrega() {}
void TNFeR::LerAutXML() {}

void TNFeR::LerTotal() {}
void TNFeR::LerTransp() {}
void TNFeR::LerCobr() {}
void TNFeR::LerPag() {}

void TNFeR::LerInfAdic() {}
void TNFeR::LerExporta() {}
void TNFeR::LerCompra() {}
void TNFeR::LerCana() {}

void TNFeR::LerSignature() {}
void TNFeR::LerInfNFeSupl() {}
void TNFeR::LerProtNFe() {}

}  // namespace quorbel
