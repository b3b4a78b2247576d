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
    ref.refNFe = l.rCampo(tcEsp, u"refNFe"_tag).AsString();

    // Field contents come trimmed: an element of blanks counts as empty.
    if (!l.rCampo(tcEsp, u"refNF"_tag).AsString().empty()) {
        TRefNF& nf = ref.RefNF;
        nf.cUF = l.rCampo(tcInt, u"cUF"_tag).AsInteger();
        nf.AAMM = l.rCampo(tcEsp, u"AAMM"_tag).AsString();
        nf.CNPJ = l.rCampo(tcEsp, u"CNPJ"_tag).AsString();
        nf.modelo = l.rCampo(tcInt, u"mod"_tag).AsInteger();
        nf.serie = l.rCampo(tcInt, u"serie"_tag).AsInteger();
        nf.nNF = l.rCampo(tcInt, u"nNF"_tag).AsInteger();
    }

    if (!l.rCampo(tcEsp, u"refNFP"_tag).AsString().empty()) {
        TRefNFP& nfp = ref.RefNFP;
        nfp.cUF = l.rCampo(tcInt, u"cUF"_tag).AsInteger();
        nfp.AAMM = l.rCampo(tcEsp, u"AAMM"_tag).AsString();
        nfp.CNPJCPF = l.rCampoCNPJCPF();
        nfp.IE = l.rCampo(tcEsp, u"IE"_tag).AsString();
        // The number's decimal text: "04" is kept as "4", an absent mod as "0".
        nfp.modelo = l.rCampo(tcInt, u"mod"_tag).AsString();
        nfp.serie = l.rCampo(tcInt, u"serie"_tag).AsInteger();
        nfp.nNF = l.rCampo(tcInt, u"nNF"_tag).AsInteger();
    }

    ref.refCTe = l.rCampo(tcEsp, u"refCTe"_tag).AsString();

    ref.RefECF.modelo = StrToECFModRef(ok, l.rCampo(tcStr, u"mod"_tag).AsString());
    ref.RefECF.nECF = l.rCampo(tcStr, u"nECF"_tag).AsString();
    ref.RefECF.nCOO = l.rCampo(tcStr, u"nCOO"_tag).AsString();
}

// Street, number, complement, district, municipality and state, which an
// address and a pick-up or delivery place share.
template <class Place>
void ReadLogradouro(TLeitor& l, Place& place) {
    place.xLgr = l.rCampo(tcStr, u"xLgr"_tag).AsString();
    place.nro = l.rCampo(tcStr, u"nro"_tag).AsString();
    place.xCpl = l.rCampo(tcStr, u"xCpl"_tag).AsString();
    place.xBairro = l.rCampo(tcStr, u"xBairro"_tag).AsString();
    place.cMun = l.rCampo(tcInt, u"cMun"_tag).AsInteger();
    place.xMun = l.rCampo(tcStr, u"xMun"_tag).AsString();
    place.UF = l.rCampo(tcStr, u"UF"_tag).AsString();
}

// The party's address (enderEmit inside emit, enderDest inside dest), when
// both groups are there. A country left out (or written 0) is Brazil.
template <class Endereco>
void ReadEndereco(TLeitor& l, TextView party, TextView tag, Endereco& ender) {
    if (l.rExtrai(1, party).empty() || l.rExtrai(2, tag).empty()) return;
    ReadLogradouro(l, ender);
    ender.CEP = l.rCampo(tcInt, u"CEP"_tag).AsInteger();
    ender.cPais = l.rCampo(tcInt, u"cPais"_tag).AsInteger();
    if (ender.cPais == 0) ender.cPais = 1058;
    ender.xPais = l.rCampo(tcStr, u"xPais"_tag).AsString();
    if (ender.xPais.empty()) ender.xPais = u"BRASIL";
    ender.fone = l.rCampo(tcStr, u"fone"_tag).AsString();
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

    ide.cUF = l.rCampo(tcInt, u"cUF"_tag).AsInteger();
    // The access key's code is never 0; absent, empty or unreadable is -2.
    ide.cNF = l.rCampo(tcInt, u"cNF"_tag).AsInteger();
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = l.rCampo(tcStr, u"natOp"_tag).AsString();
    ide.indPag = StrToIndpag(ok, l.rCampo(tcStr, u"indPag"_tag).AsString());
    ide.modelo = l.rCampo(tcInt, u"mod"_tag).AsInteger();
    ide.serie = l.rCampo(tcInt, u"serie"_tag).AsInteger();
    ide.nNF = l.rCampo(tcInt, u"nNF"_tag).AsInteger();
    if (v3) {
        // The time-zone offset is dropped: the time as written.
        ide.dEmi = l.rCampo(tcDatHor, u"dhEmi"_tag).AsDateTime();
        ide.dSaiEnt = l.rCampo(tcDatHor, u"dhSaiEnt"_tag).AsDateTime();
    } else {
        ide.dEmi = l.rCampo(tcDat, u"dEmi"_tag).AsDateTime();
        ide.dSaiEnt = l.rCampo(tcDat, u"dSaiEnt"_tag).AsDateTime();
        ide.hSaiEnt = l.rCampo(tcHor, u"hSaiEnt"_tag).AsDateTime();
    }
    ide.tpNF = StrToTpNF(ok, l.rCampo(tcStr, u"tpNF"_tag).AsString());
    if (v3) ide.idDest = StrToDestinoOperacao(ok, l.rCampo(tcStr, u"idDest"_tag).AsString());
    ide.cMunFG = l.rCampo(tcInt, u"cMunFG"_tag).AsInteger();
    ide.tpImp = StrToTpImp(ok, l.rCampo(tcStr, u"tpImp"_tag).AsString());
    ide.tpEmis = StrToTpEmis(ok, l.rCampo(tcStr, u"tpEmis"_tag).AsString());
    ide.cDV = l.rCampo(tcInt, u"cDV"_tag).AsInteger();
    ide.tpAmb = StrToTpAmb(ok, l.rCampo(tcStr, u"tpAmb"_tag).AsString());
    ide.finNFe = StrToFinNFe(ok, l.rCampo(tcStr, u"finNFe"_tag).AsString());
    if (v3) {
        ide.indFinal = StrToConsumidorFinal(ok, l.rCampo(tcStr, u"indFinal"_tag).AsString());
        ide.indPres = StrToPresencaComprador(ok, l.rCampo(tcStr, u"indPres"_tag).AsString());
    }
    ide.procEmi = StrToprocEmi(ok, l.rCampo(tcStr, u"procEmi"_tag).AsString());
    ide.verProc = l.rCampo(tcStr, u"verProc"_tag).AsString();
    ide.dhCont = l.rCampo(tcDatHor, u"dhCont"_tag).AsDateTime();
    ide.xJust = l.rCampo(tcStr, u"xJust"_tag).AsString();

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
        emit.xNome = l.rCampo(tcStr, u"xNome"_tag).AsString();
        emit.xFant = l.rCampo(tcStr, u"xFant"_tag).AsString();
        emit.IE = l.rCampo(tcStr, u"IE"_tag).AsString();
        emit.IEST = l.rCampo(tcStr, u"IEST"_tag).AsString();
        emit.IM = l.rCampo(tcStr, u"IM"_tag).AsString();
        emit.CNAE = l.rCampo(tcStr, u"CNAE"_tag).AsString();
        emit.CRT = StrToCRT(ok, l.rCampo(tcStr, u"CRT"_tag).AsString());
    }
    ReadEndereco(l, u"emit", u"enderEmit", NFe().Emit.EnderEmit);
}

void TNFeR::ReadAvulsa() {
    TLeitor& l = m_leitor;
    if (l.rExtrai(1, u"avulsa"_tag).empty()) return;
    TAvulsa& avulsa = NFe().Avulsa;
    avulsa.CNPJ = l.rCampo(tcStr, u"CNPJ"_tag).AsString();
    avulsa.xOrgao = l.rCampo(tcStr, u"xOrgao"_tag).AsString();
    avulsa.matr = l.rCampo(tcStr, u"matr"_tag).AsString();
    avulsa.xAgente = l.rCampo(tcStr, u"xAgente"_tag).AsString();
    avulsa.fone = l.rCampo(tcStr, u"fone"_tag).AsString();
    avulsa.UF = l.rCampo(tcStr, u"UF"_tag).AsString();
    avulsa.nDAR = l.rCampo(tcStr, u"nDAR"_tag).AsString();
    avulsa.dEmi = l.rCampo(tcDat, u"dEmi"_tag).AsDateTime();
    avulsa.vDAR = l.rCampo(tcDe2, u"vDAR"_tag).AsCurrency();
    avulsa.repEmi = l.rCampo(tcStr, u"repEmi"_tag).AsString();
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
    if (v3) dest.idEstrangeiro = l.rCampo(tcStr, u"idEstrangeiro"_tag).AsString();
    dest.xNome = l.rCampo(tcStr, u"xNome"_tag).AsString();
    if (v3) dest.indIEDest = StrToindIEDest(ok, l.rCampo(tcStr, u"indIEDest"_tag).AsString());
    dest.IE = l.rCampo(tcStr, u"IE"_tag).AsString();
    dest.ISUF = l.rCampo(tcStr, u"ISUF"_tag).AsString();
    if (v3) dest.IM = l.rCampo(tcStr, u"IM"_tag).AsString();
    dest.Email = l.rCampo(tcStr, u"email"_tag).AsString();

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
