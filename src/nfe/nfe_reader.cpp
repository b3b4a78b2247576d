#include "nfe/nfe_reader.h"

#include <utility>

#include "core/ascii.h"
#include "core/errors.h"
#include "reader/field_values.h"

namespace quorbel {

TNFeR::TNFeR(TNFe& AOwner) : m_nfe(&AOwner) {}

Exception TNFeR::MissingAttribute(TextView name) const {
    // Where the infNFe start tag stands, so the user knows where to look.
    const TextView text = m_leitor.ArquivoRange().View();
    constexpr TextView kStart = u"<infNFe";
    std::size_t at = Find(text, kStart);
    // Not "<infNFeSupl": the name ends at a blank or at ">".
    while (at != TextView::npos && at + kStart.size() < text.size() &&
           !IsXmlSpace(text[at + kStart.size()]) && text[at + kStart.size()] != u'>')
        at = Find(text, kStart, at + 1);
    Text where;
    if (at == TextView::npos) {
        where = T(" (o documento não tem a tag <infNFe>)");
    } else {
        where = T(" (tag <infNFe> na linha ") +
                IntToText(static_cast<long long>(LineAt(text, at))) + T(" do documento)");
    }
    return Exception(T("Não encontrei o atributo: ") + Text(name) + where);
}

bool TNFeR::LerXml() {
    const bool holdsInAnsi = std::exchange(m_textHoldsInAnsi, false);
    const std::optional<TextLandmarks> landmarks = std::exchange(m_landmarks, std::nullopt);
    m_written.Reset(m_leitor.ArquivoRange().text);
    ReadPrologue();

    ReadIde();
    ReadEmit();
    ReadAvulsa();
    ReadDest();
    ReadRetirada();
    ReadEntrega();
    ReadAutXML();

    // Leaves the tag reader holding the whole document again, as it came
    // through the 8-bit code page. The landmarks are places in the text
    // given, and do not serve its 8-bit copy.
    const bool narrowed =
        ReadDet(holdsInAnsi, landmarks ? std::optional(landmarks->firstCr) : std::nullopt);

    ReadTotal();
    ReadTransp();
    ReadCobr();
    ReadPag();

    ReadInfAdic();
    ReadExporta();
    ReadCompra();
    ReadCana();

    ReadSignature(landmarks && !narrowed ? std::optional(landmarks->firstReference) : std::nullopt);
    ReadInfNFeSupl();
    ReadProtNFe();
    return true;
}

void TNFeR::ReadPrologue() {
    // The attribute searches run over the whole document.
    m_leitor.SetGrupo(m_leitor.Arquivo());

    // Only how versao is quoted decides; items quoted otherwise then fail
    // their number.
    m_aspas = Pos(u"versao=\"", m_leitor.Arquivo()) > 0 ? u'"' : u'\'';

    TInfNFe& infNFe = NFe().infNFe;
    // A later element's Id (the protocol's) stands in when infNFe has none.
    infNFe.ID = m_leitor.rAtributo(u"Id=", u"infNFe").AsString();
    if (OnlyNumber(infNFe.ID).empty()) throw MissingAttribute(u"Id");

    // The version is plain ASCII; it passes through the 8-bit code page.
    const Text version = Widen(Narrow(m_leitor.rAtributo(u"versao=", u"infNFe").AsString()));
    // -1 counts as missing, like empty or non-numeric text.
    if (StringToFloatDef(version, -1) == -1) throw MissingAttribute(u"versao");
    infNFe.SetVersao(StringToFloat(version));
}

}  // namespace quorbel
