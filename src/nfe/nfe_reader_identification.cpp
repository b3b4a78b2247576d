// The identification and parties steps of TNFeR::LerXml: ide with its referenced
// documents, emit, avulsa, dest, retirada, entrega and autXML.

#include "nfe/group_reading.h"
#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

bool LayoutThreeOrLater(TNFe& nfe) { return nfe.infNFe.Versao() >= 3; }

// One NFref group, the current group of the tag reader. A refNF or refNFP
// element with content brings its sub-fields, searched in the whole NFref
// group; the coupon fields are read whatever the reference is, so the mod of
// a paper invoice lands in RefECF.modelo as an unlisted code.
void ReadNFref(TLeitor& l, TNFrefCollectionItem& ref) {
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
    ref.refNFe = l.FieldText(tcEsp, u"refNFe"_tag);

    // Field contents come trimmed: an element of blanks counts as empty.
    if (!l.FieldText(tcEsp, u"refNF"_tag).empty()) {
        TRefNF& nf = ref.RefNF;
        nf.cUF = l.FieldInteger(tcInt, u"cUF"_tag);
        nf.AAMM = l.FieldText(tcEsp, u"AAMM"_tag);
        nf.CNPJ = l.FieldText(tcEsp, u"CNPJ"_tag);
        nf.modelo = l.FieldInteger(tcInt, u"mod"_tag);
        nf.serie = l.FieldInteger(tcInt, u"serie"_tag);
        nf.nNF = l.FieldInteger(tcInt, u"nNF"_tag);
    }

    if (!l.FieldText(tcEsp, u"refNFP"_tag).empty()) {
        TRefNFP& nfp = ref.RefNFP;
        nfp.cUF = l.FieldInteger(tcInt, u"cUF"_tag);
        nfp.AAMM = l.FieldText(tcEsp, u"AAMM"_tag);
        nfp.CNPJCPF = l.rCampoCNPJCPF();
        nfp.IE = l.FieldText(tcEsp, u"IE"_tag);
        // The number's decimal text: "04" is kept as "4", an absent mod as "0".
        nfp.modelo = l.rCampo(tcInt, u"mod"_tag).AsString();
        nfp.serie = l.FieldInteger(tcInt, u"serie"_tag);
        nfp.nNF = l.FieldInteger(tcInt, u"nNF"_tag);
    }

    ref.refCTe = l.FieldText(tcEsp, u"refCTe"_tag);

    ref.RefECF.modelo = StrToECFModRef(ok, l.FieldText(tcStr, u"mod"_tag));
    ref.RefECF.nECF = l.FieldText(tcStr, u"nECF"_tag);
    ref.RefECF.nCOO = l.FieldText(tcStr, u"nCOO"_tag);
}

// Street, number, complement, district, municipality and state, which an
// address and a pick-up or delivery place share.
template <class Place>
void ReadLogradouro(TLeitor& l, Place& place) {
    place.xLgr = l.FieldText(tcStr, u"xLgr"_tag);
    place.nro = l.FieldText(tcStr, u"nro"_tag);
    place.xCpl = l.FieldText(tcStr, u"xCpl"_tag);
    place.xBairro = l.FieldText(tcStr, u"xBairro"_tag);
    place.cMun = l.FieldInteger(tcInt, u"cMun"_tag);
    place.xMun = l.FieldText(tcStr, u"xMun"_tag);
    place.UF = l.FieldText(tcStr, u"UF"_tag);
}

// The party's address (enderEmit inside emit, enderDest inside dest), when
// both groups are there. A country left out (or written 0) is Brazil.
template <class Endereco>
void ReadEndereco(TLeitor& l, TextView party, TextView tag, Endereco& ender) {
    if (l.rExtrai(1, party).empty() || l.rExtrai(2, tag).empty()) return;
    ReadLogradouro(l, ender);
    ender.CEP = l.FieldInteger(tcInt, u"CEP"_tag);
    ender.cPais = l.FieldInteger(tcInt, u"cPais"_tag);
    if (ender.cPais == 0) ender.cPais = 1058;
    ender.xPais = l.FieldText(tcStr, u"xPais"_tag);
    if (ender.xPais.empty()) ender.xPais = u"BRASIL";
    ender.fone = l.FieldText(tcStr, u"fone"_tag);
}

// A pick-up or delivery place, when the document holds its group.
template <class Local>
void ReadLocal(TLeitor& l, TextView tag, Local& local) {
    if (l.rExtrai(1, tag).empty()) return;
    local.CNPJCPF = l.rCampoCNPJCPF();
    ReadLogradouro(l, local);
}

}  // namespace

void TNFeR::ReadIde() {
    TLeitor& l = m_leitor;
    const TextView group = l.rExtrai(1, u"ide"_tag);
    if (group.empty()) return;
    // The issue date as written, for the rows that show it: dhEmi, or the
    // 2.00 layout's dEmi.
    if (const auto ide = RangeOfView(l.ArquivoRange(), group)) {
        const auto written = [&](TextView name) {
            const auto field = ide->FindField(name);
            return field ? m_written.InDocument(field->contentBegin, field->endTag)
                         : WrittenRanges::Range{};
        };
        m_written.dhEmi = written(u"dhEmi");
        m_written.dEmi = written(u"dEmi");
    }
    TIde& ide = NFe().Ide;
    const bool v3 = LayoutThreeOrLater(NFe());
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands

    ide.cUF = l.FieldInteger(tcInt, u"cUF"_tag);
    // The access key's code is never 0; absent, empty or unreadable is -2.
    ide.cNF = l.FieldInteger(tcInt, u"cNF"_tag);
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = l.FieldText(tcStr, u"natOp"_tag);
    ide.indPag = StrToIndpag(ok, l.FieldText(tcStr, u"indPag"_tag));
    ide.modelo = l.FieldInteger(tcInt, u"mod"_tag);
    ide.serie = l.FieldInteger(tcInt, u"serie"_tag);
    ide.nNF = l.FieldInteger(tcInt, u"nNF"_tag);
    if (v3) {
        // The time-zone offset is dropped: the time as written.
        ide.dEmi = l.rCampo(tcDatHor, u"dhEmi"_tag).AsDateTime();
        ide.dSaiEnt = l.rCampo(tcDatHor, u"dhSaiEnt"_tag).AsDateTime();
    } else {
        ide.dEmi = l.rCampo(tcDat, u"dEmi"_tag).AsDateTime();
        ide.dSaiEnt = l.rCampo(tcDat, u"dSaiEnt"_tag).AsDateTime();
        ide.hSaiEnt = l.rCampo(tcHor, u"hSaiEnt"_tag).AsDateTime();
    }
    ide.tpNF = StrToTpNF(ok, l.FieldText(tcStr, u"tpNF"_tag));
    if (v3) ide.idDest = StrToDestinoOperacao(ok, l.FieldText(tcStr, u"idDest"_tag));
    ide.cMunFG = l.FieldInteger(tcInt, u"cMunFG"_tag);
    ide.tpImp = StrToTpImp(ok, l.FieldText(tcStr, u"tpImp"_tag));
    ide.tpEmis = StrToTpEmis(ok, l.FieldText(tcStr, u"tpEmis"_tag));
    ide.cDV = l.FieldInteger(tcInt, u"cDV"_tag);
    ide.tpAmb = StrToTpAmb(ok, l.FieldText(tcStr, u"tpAmb"_tag));
    ide.finNFe = StrToFinNFe(ok, l.FieldText(tcStr, u"finNFe"_tag));
    if (v3) {
        ide.indFinal = StrToConsumidorFinal(ok, l.FieldText(tcStr, u"indFinal"_tag));
        ide.indPres = StrToPresencaComprador(ok, l.FieldText(tcStr, u"indPres"_tag));
    }
    ide.procEmi = StrToprocEmi(ok, l.FieldText(tcStr, u"procEmi"_tag));
    ide.verProc = l.FieldText(tcStr, u"verProc"_tag);
    ide.dhCont = l.rCampo(tcDatHor, u"dhCont"_tag).AsDateTime();
    ide.xJust = l.FieldText(tcStr, u"xJust"_tag);

    // The ide-level mod, serie, nNF and cUF come before NFref in the layout,
    // so the searches above find those and not a reference's.
    l.rExtrai(1, u"ide"_tag);
    ReadRepeatedGroup(l, 2, u"NFref"_tag, ide.NFref, [&](auto& ref) { ReadNFref(l, ref); });
}

void TNFeR::ReadEmit() {
    TLeitor& l = m_leitor;
    if (!l.rExtrai(1, u"emit"_tag).empty()) {
        TEmit& emit = NFe().Emit;
        bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
        emit.CNPJCPF = l.rCampoCNPJCPF();
        emit.xNome = l.FieldText(tcStr, u"xNome"_tag);
        emit.xFant = l.FieldText(tcStr, u"xFant"_tag);
        emit.IE = l.FieldText(tcStr, u"IE"_tag);
        emit.IEST = l.FieldText(tcStr, u"IEST"_tag);
        emit.IM = l.FieldText(tcStr, u"IM"_tag);
        emit.CNAE = l.FieldText(tcStr, u"CNAE"_tag);
        emit.CRT = StrToCRT(ok, l.FieldText(tcStr, u"CRT"_tag));
    }
    ReadEndereco(l, u"emit", u"enderEmit", NFe().Emit.EnderEmit);
}

void TNFeR::ReadAvulsa() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"avulsa"_tag).empty()) return;
    TAvulsa& avulsa = NFe().Avulsa;
    avulsa.CNPJ = l.FieldText(tcStr, u"CNPJ"_tag);
    avulsa.xOrgao = l.FieldText(tcStr, u"xOrgao"_tag);
    avulsa.matr = l.FieldText(tcStr, u"matr"_tag);
    avulsa.xAgente = l.FieldText(tcStr, u"xAgente"_tag);
    avulsa.fone = l.FieldText(tcStr, u"fone"_tag);
    avulsa.UF = l.FieldText(tcStr, u"UF"_tag);
    avulsa.nDAR = l.FieldText(tcStr, u"nDAR"_tag);
    avulsa.dEmi = l.rCampo(tcDat, u"dEmi"_tag).AsDateTime();
    avulsa.vDAR = l.FieldAmount(tcDe2, u"vDAR"_tag);
    avulsa.repEmi = l.FieldText(tcStr, u"repEmi"_tag);
    avulsa.dPag = l.rCampo(tcDat, u"dPag"_tag).AsDateTime();
}

void TNFeR::ReadDest() {
    TLeitor& l = m_leitor;
    TDest& dest = NFe().Dest;
    if (l.rExtrai(1, u"dest"_tag).empty()) {
        // No recipient (a consumer's NFC-e): not a taxpayer.
        dest.indIEDest = TindIEDest::inNaoContribuinte;
        return;
    }
    const bool v3 = LayoutThreeOrLater(NFe());
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
    dest.CNPJCPF = l.rCampoCNPJCPF();
    if (v3) dest.idEstrangeiro = l.FieldText(tcStr, u"idEstrangeiro"_tag);
    dest.xNome = l.FieldText(tcStr, u"xNome"_tag);
    if (v3) dest.indIEDest = StrToindIEDest(ok, l.FieldText(tcStr, u"indIEDest"_tag));
    dest.IE = l.FieldText(tcStr, u"IE"_tag);
    dest.ISUF = l.FieldText(tcStr, u"ISUF"_tag);
    if (v3) dest.IM = l.FieldText(tcStr, u"IM"_tag);
    dest.Email = l.FieldText(tcStr, u"email"_tag);

    ReadEndereco(l, u"dest", u"enderDest", dest.EnderDest);
}

void TNFeR::ReadRetirada() { ReadLocal(m_leitor, u"retirada", NFe().Retirada); }

void TNFeR::ReadEntrega() { ReadLocal(m_leitor, u"entrega", NFe().Entrega); }

void TNFeR::ReadAutXML() {
    TLeitor& l = m_leitor;
    // Counted over the whole document, not inside any group.
    ReadRepeatedGroup(l, 1, u"autXML"_tag, NFe().autXML,
                      [&](auto& aut) { aut.CNPJCPF = l.rCampoCNPJCPF(); });
}

}  // namespace quorbel
