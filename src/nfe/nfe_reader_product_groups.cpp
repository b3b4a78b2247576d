// The product sub-groups of one item: NVE, DI with adi, detExport, rastro,
// veicProd, med, arma and comb. They are read from the item's prod group,
// level 2 of the tag reader: their own groups at level 3, the groups inside
// those at level 4.

#include "nfe/group_reading.h"
#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

using enum TTipoCampo;

// A group that occurs once: read by readGroup when found; when absent its
// members keep their values.
template <class Group, class ReadGroup>
void ReadSingle(TLeitor& l, int nivel, const TagKey& tag, Group& group, ReadGroup readGroup) {
    if (!l.rExtrai(nivel, tag, {}, 1).empty()) readGroup(l, group);
}

void ReadNVE(TLeitor& l, TNVECollectionItem& NVE) {
    NVE.NVE = l.rCampo(tcStr, u"NVE"_tag).AsString();
}

void ReadAdi(TLeitor& l, TAdiCollectionItem& adi) {
    adi.nAdicao = l.rCampo(tcInt, u"nAdicao"_tag).AsInteger();
    adi.nSeqAdi = l.rCampo(tcInt, u"nSeqAdic"_tag).AsInteger();
    adi.cFabricante = l.rCampo(tcStr, u"cFabricante"_tag).AsString();
    adi.vDescDI = l.rCampo(tcDe2, u"vDescDI"_tag).AsCurrency();
    adi.nDraw = l.rCampo(tcStr, u"nDraw"_tag).AsString();
}

void ReadDI(TLeitor& l, TDICollectionItem& DI) {
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
    DI.nDi = l.rCampo(tcStr, u"nDI"_tag).AsString();
    DI.dDi = l.rCampo(tcDat, u"dDI"_tag).AsDateTime();
    DI.xLocDesemb = l.rCampo(tcStr, u"xLocDesemb"_tag).AsString();
    DI.UFDesemb = l.rCampo(tcStr, u"UFDesemb"_tag).AsString();
    DI.dDesemb = l.rCampo(tcDat, u"dDesemb"_tag).AsDateTime();
    // Read as integers: an absent tag arrives as "0", which no row lists.
    DI.tpViaTransp = StrToTipoViaTransp(ok, l.rCampo(tcInt, u"tpViaTransp"_tag).AsString());
    DI.vAFRMM = l.rCampo(tcDe2, u"vAFRMM"_tag).AsCurrency();
    DI.tpIntermedio = StrToTipoIntermedio(ok, l.rCampo(tcInt, u"tpIntermedio"_tag).AsString());
    DI.CNPJ = l.rCampoCNPJCPF();
    DI.UFTerceiro = l.rCampo(tcStr, u"UFTerceiro"_tag).AsString();
    DI.cExportador = l.rCampo(tcStr, u"cExportador"_tag).AsString();
    ReadRepeatedGroup(l, 4, u"adi"_tag, DI.adi, [&](auto& adi) { ReadAdi(l, adi); });
}

void ReadDetExport(TLeitor& l, TdetExportCollectionItem& detExport) {
    detExport.nDraw = l.rCampo(tcStr, u"nDraw"_tag).AsString();
    // Not tested: without an exportInd group the current group is empty and
    // the three fields read as empty and 0.
    l.rExtrai(4, u"exportInd"_tag, {}, 1);
    detExport.nRE = l.rCampo(tcStr, u"nRE"_tag).AsString();
    detExport.chNFe = l.rCampo(tcStr, u"chNFe"_tag).AsString();
    detExport.qExport = l.rCampo(tcDe4, u"qExport"_tag).AsCurrency();
}

void ReadRastro(TLeitor& l, TrastroCollectionItem& rastro) {
    rastro.nLote = l.rCampo(tcStr, u"nLote"_tag).AsString();
    rastro.qLote = l.rCampo(tcDe3, u"qLote"_tag).AsCurrency();
    rastro.dFab = l.rCampo(tcDat, u"dFab"_tag).AsDateTime();
    rastro.dVal = l.rCampo(tcDat, u"dVal"_tag).AsDateTime();
    rastro.cAgreg = l.rCampo(tcStr, u"cAgreg"_tag).AsString();
}

void ReadVeicProd(TLeitor& l, TveicProd& veic) {
    bool ok = false;
    veic.tpOP = StrTotpOP(ok, l.rCampo(tcStr, u"tpOp"_tag).AsString());
    veic.chassi = l.rCampo(tcStr, u"chassi"_tag).AsString();
    veic.cCor = l.rCampo(tcStr, u"cCor"_tag).AsString();
    veic.xCor = l.rCampo(tcStr, u"xCor"_tag).AsString();
    veic.pot = l.rCampo(tcStr, u"pot"_tag).AsString();
    veic.Cilin = l.rCampo(tcStr, u"cilin"_tag).AsString();
    veic.pesoL = l.rCampo(tcStr, u"pesoL"_tag).AsString();
    veic.pesoB = l.rCampo(tcStr, u"pesoB"_tag).AsString();
    veic.nSerie = l.rCampo(tcStr, u"nSerie"_tag).AsString();
    veic.tpComb = l.rCampo(tcStr, u"tpComb"_tag).AsString();
    veic.nMotor = l.rCampo(tcStr, u"nMotor"_tag).AsString();
    veic.CMT = l.rCampo(tcStr, u"CMT"_tag).AsString();
    veic.dist = l.rCampo(tcStr, u"dist"_tag).AsString();
    veic.anoMod = l.rCampo(tcInt, u"anoMod"_tag).AsInteger();
    veic.anoFab = l.rCampo(tcInt, u"anoFab"_tag).AsInteger();
    veic.tpPint = l.rCampo(tcStr, u"tpPint"_tag).AsString();
    veic.tpVeic = l.rCampo(tcInt, u"tpVeic"_tag).AsInteger();
    veic.espVeic = l.rCampo(tcInt, u"espVeic"_tag).AsInteger();
    veic.VIN = l.rCampo(tcStr, u"VIN"_tag).AsString();
    veic.condVeic = StrTocondVeic(ok, l.rCampo(tcStr, u"condVeic"_tag).AsString());
    veic.cMod = l.rCampo(tcStr, u"cMod"_tag).AsString();
    veic.cCorDENATRAN = l.rCampo(tcStr, u"cCorDENATRAN"_tag).AsString();
    veic.lota = l.rCampo(tcInt, u"lota"_tag).AsInteger();
    veic.tpRest = l.rCampo(tcInt, u"tpRest"_tag).AsInteger();
}

void ReadMed(TLeitor& l, TmedCollectionItem& med) {
    med.cProdANVISA = l.rCampo(tcStr, u"cProdANVISA"_tag).AsString();
    med.nLote = l.rCampo(tcStr, u"nLote"_tag).AsString();
    med.qLote = l.rCampo(tcDe3, u"qLote"_tag).AsCurrency();
    med.dFab = l.rCampo(tcDat, u"dFab"_tag).AsDateTime();
    med.dVal = l.rCampo(tcDat, u"dVal"_tag).AsDateTime();
    med.vPMC = l.rCampo(tcDe2, u"vPMC"_tag).AsCurrency();
}

void ReadArma(TLeitor& l, TarmaCollectionItem& arma) {
    bool ok = false;
    arma.tpArma = StrTotpArma(ok, l.rCampo(tcStr, u"tpArma"_tag).AsString());
    arma.nSerie = l.rCampo(tcStr, u"nSerie"_tag).AsString();
    arma.nCano = l.rCampo(tcStr, u"nCano"_tag).AsString();
    arma.descr = l.rCampo(tcStr, u"descr"_tag).AsString();
}

void ReadCIDE(TLeitor& l, TCIDE& CIDE) {
    CIDE.qBCProd = l.rCampo(tcDe4, u"qBCProd"_tag).AsCurrency();
    CIDE.vAliqProd = l.rCampo(tcDe4, u"vAliqProd"_tag).AsCurrency();
    CIDE.vCIDE = l.rCampo(tcDe2, u"vCIDE"_tag).AsCurrency();
}

void ReadEncerrante(TLeitor& l, Tencerrante& encerrante) {
    encerrante.nBico = l.rCampo(tcInt, u"nBico"_tag).AsInteger();
    encerrante.nBomba = l.rCampo(tcInt, u"nBomba"_tag).AsInteger();
    encerrante.nTanque = l.rCampo(tcInt, u"nTanque"_tag).AsInteger();
    encerrante.vEncIni = l.rCampo(tcDe3, u"vEncIni"_tag).AsCurrency();
    encerrante.vEncFin = l.rCampo(tcDe3, u"vEncFin"_tag).AsCurrency();
}

void ReadICMSComb(TLeitor& l, TICMSComb& ICMS) {
    ICMS.vBCICMS = l.rCampo(tcDe2, u"vBCICMS"_tag).AsCurrency();
    ICMS.vICMS = l.rCampo(tcDe2, u"vICMS"_tag).AsCurrency();
    ICMS.vBCICMSST = l.rCampo(tcDe2, u"vBCICMSST"_tag).AsCurrency();
    ICMS.vICMSST = l.rCampo(tcDe2, u"vICMSST"_tag).AsCurrency();
}

void ReadICMSInter(TLeitor& l, TICMSInter& ICMSInter) {
    ICMSInter.vBCICMSSTDest = l.rCampo(tcDe2, u"vBCICMSSTDest"_tag).AsCurrency();
    ICMSInter.vICMSSTDest = l.rCampo(tcDe2, u"vICMSSTDest"_tag).AsCurrency();
}

void ReadICMSCons(TLeitor& l, TICMSCons& ICMSCons) {
    ICMSCons.vBCICMSSTCons = l.rCampo(tcDe2, u"vBCICMSSTCons"_tag).AsCurrency();
    ICMSCons.vICMSSTCons = l.rCampo(tcDe2, u"vICMSSTCons"_tag).AsCurrency();
    ICMSCons.UFcons = l.rCampo(tcStr, u"UFCons"_tag).AsString();
}

void ReadComb(TLeitor& l, TComb& comb) {
    comb.cProdANP = l.rCampo(tcInt, u"cProdANP"_tag).AsInteger();
    comb.pMixGN = l.rCampo(tcDe4, u"pMixGN"_tag).AsCurrency();
    comb.descANP = l.rCampo(tcStr, u"descANP"_tag).AsString();
    comb.pGLP = l.rCampo(tcDe4, u"pGLP"_tag).AsCurrency();
    comb.pGNn = l.rCampo(tcDe4, u"pGNn"_tag).AsCurrency();
    comb.pGNi = l.rCampo(tcDe4, u"pGNi"_tag).AsCurrency();
    comb.vPart = l.rCampo(tcDe2, u"vPart"_tag).AsCurrency();
    comb.CODIF = l.rCampo(tcEsp, u"CODIF"_tag).AsString();
    comb.qTemp = l.rCampo(tcDe4, u"qTemp"_tag).AsCurrency();
    // Field names match in any letter case, so both reads take the group's
    // first UFCons, wherever it lies: ICMSCons.UFcons is filled even without
    // an ICMSCons group, and that group's own UFCons replaces it below.
    comb.UFcons = l.rCampo(tcStr, u"UFCons"_tag).AsString();
    comb.ICMSCons.UFcons = l.rCampo(tcStr, u"UFcons"_tag).AsString();
    ReadSingle(l, 4, u"CIDE"_tag, comb.CIDE, ReadCIDE);
    ReadSingle(l, 4, u"encerrante"_tag, comb.encerrante, ReadEncerrante);
    ReadSingle(l, 4, u"ICMSComb"_tag, comb.ICMS, ReadICMSComb);
    ReadSingle(l, 4, u"ICMSInter"_tag, comb.ICMSInter, ReadICMSInter);
    ReadSingle(l, 4, u"ICMSCons"_tag, comb.ICMSCons, ReadICMSCons);
}

}  // namespace

void TNFeR::ReadProdSubgroups(TProd& Prod) {
    TLeitor& l = m_leitor;
    ReadRepeatedGroup(l, 3, u"NVE"_tag, Prod.NVE, [&](auto& item) { ReadNVE(l, item); });
    ReadRepeatedGroup(l, 3, u"DI"_tag, Prod.DI, [&](auto& item) { ReadDI(l, item); });
    ReadRepeatedGroup(l, 3, u"detExport"_tag, Prod.detExport,
                      [&](auto& item) { ReadDetExport(l, item); });
    ReadRepeatedGroup(l, 3, u"rastro"_tag, Prod.rastro, [&](auto& item) { ReadRastro(l, item); });
    ReadSingle(l, 3, u"veicProd"_tag, Prod.veicProd, ReadVeicProd);
    ReadRepeatedGroup(l, 3, u"med"_tag, Prod.med, [&](auto& item) { ReadMed(l, item); });
    ReadRepeatedGroup(l, 3, u"arma"_tag, Prod.arma, [&](auto& item) { ReadArma(l, item); });
    ReadSingle(l, 3, u"comb"_tag, Prod.comb, ReadComb);
}

}  // namespace quorbel
