// The signature, the supplementary data and the authorization protocol: read
// from the whole document after the items.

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

void TNFeR::ReadSignature() {
    // The document's own signature lies before its protocol; an nfeProc whose
    // protNFe is signed too must not lend the protocol's values. The fields
    // are assigned whether the document is signed or not.
    const TextRange& document = m_leitor.ArquivoRange();
    const std::size_t protocol = document.FindGroupTag(u"<protNFe", 0, document.size);
    m_leitor.SetGrupo(document.View().substr(0, protocol));

    TSignature& signature = NFe().signature;
    // Plain text: found inside a prefixed Reference element too.
    signature.URI = m_leitor.rAtributo(u"Reference URI=").AsString();
    signature.DigestValue = m_leitor.rCampo(tcStr, u"DigestValue"_tag).AsString();
    signature.SignatureValue = m_leitor.rCampo(tcStr, u"SignatureValue"_tag).AsString();
    signature.X509Certificate = m_leitor.rCampo(tcStr, u"X509Certificate"_tag).AsString();
}

void TNFeR::ReadInfNFeSupl() {
    if (m_leitor.rExtrai(1, u"infNFeSupl"_tag).empty()) return;
    TinfNFeSupl& supl = NFe().infNFeSupl;
    supl.qrCode = m_leitor.rCampo(tcStr, u"qrCode"_tag).AsString();
    RemoveFirst(supl.qrCode, u"<![CDATA[");
    RemoveFirst(supl.qrCode, u"]]>");
    supl.urlChave = m_leitor.rCampo(tcStr, u"urlChave"_tag).AsString();
}

void TNFeR::ReadProtNFe() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"protNFe"_tag).empty()) return;
    TProcNFe& prot = NFe().procNFe;
    bool ok = false;
    prot.tpAmb = StrToTpAmb(ok, l.rCampo(tcStr, u"tpAmb"_tag).AsString());
    prot.verAplic = l.rCampo(tcStr, u"verAplic"_tag).AsString();
    prot.chNFe = l.rCampo(tcStr, u"chNFe"_tag).AsString();
    prot.dhRecbto = l.rCampo(tcDatHor, u"dhRecbto"_tag).AsDateTime();
    prot.nProt = l.rCampo(tcStr, u"nProt"_tag).AsString();
    prot.digVal = l.rCampo(tcStr, u"digVal"_tag).AsString();
    prot.cStat = l.rCampo(tcInt, u"cStat"_tag).AsInteger();
    prot.xMotivo = l.rCampo(tcStr, u"xMotivo"_tag).AsString();
}

}  // namespace quorbel
