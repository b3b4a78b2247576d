// The signature, the supplementary data and the authorization protocol: read
// from the whole document after the items.

#include <optional>

#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

// Removes the first occurrence of `piece`, if any.
void RemoveFirst(Text& text, TextView piece) {
    const std::size_t at = Find(text, piece);
    if (at != Text::npos) text.erase(at, piece.size());
}

}  // namespace

void TNFeR::ReadSignature(std::optional<std::size_t> firstReference) {
    // The document's own signature lies before its protocol; an nfeProc whose
    // protNFe is signed too must not lend the protocol's values. The fields
    // are assigned whether the document is signed or not.
    const TextRange& document = m_leitor.ArquivoRange();
    const std::size_t protocol = document.FindGroupTag(u"<protNFe", 0, document.size);
    const TextView group = document.View().substr(0, protocol);
    m_leitor.SetGrupo(group);

    TSignature& signature = NFe().signature;
    // Plain text: found inside a prefixed Reference element too.
    constexpr TextView kReference = u"Reference URI=";
    if (firstReference) {
        // The group's first occurrence is the document's when it lies whole
        // in the group.
        const bool inGroup = *firstReference != TextView::npos &&
                             *firstReference + kReference.size() <= group.size();
        signature.URI =
            m_leitor.AttributeAt(kReference, inGroup ? *firstReference + 1 : 0).AsString();
    } else {
        signature.URI = m_leitor.rAtributo(kReference).AsString();
    }
    signature.DigestValue = m_leitor.FieldText(tcStr, u"DigestValue"_tag);
    signature.SignatureValue = m_leitor.FieldText(tcStr, u"SignatureValue"_tag);
    signature.X509Certificate = m_leitor.FieldText(tcStr, u"X509Certificate"_tag);
}

void TNFeR::ReadInfNFeSupl() {
    if (m_leitor.rExtrai(1, u"infNFeSupl"_tag).empty()) return;
    TinfNFeSupl& supl = NFe().infNFeSupl;
    supl.qrCode = m_leitor.FieldText(tcStr, u"qrCode"_tag);
    RemoveFirst(supl.qrCode, u"<![CDATA[");
    RemoveFirst(supl.qrCode, u"]]>");
    supl.urlChave = m_leitor.FieldText(tcStr, u"urlChave"_tag);
}

void TNFeR::ReadProtNFe() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"protNFe"_tag).empty()) return;
    TProcNFe& prot = NFe().procNFe;
    bool ok = false;
    prot.tpAmb = StrToTpAmb(ok, l.FieldText(tcStr, u"tpAmb"_tag));
    prot.verAplic = l.FieldText(tcStr, u"verAplic"_tag);
    prot.chNFe = l.FieldText(tcStr, u"chNFe"_tag);
    prot.dhRecbto = l.rCampo(tcDatHor, u"dhRecbto"_tag).AsDateTime();
    prot.nProt = l.FieldText(tcStr, u"nProt"_tag);
    prot.digVal = l.FieldText(tcStr, u"digVal"_tag);
    prot.cStat = l.FieldInteger(tcInt, u"cStat"_tag);
    prot.xMotivo = l.FieldText(tcStr, u"xMotivo"_tag);
}

}  // namespace quorbel
