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
void ReadSingle(TLeitor& l, int nivel, TextView tag, Group& group, ReadGroup readGroup) {
    if (!l.rExtrai(nivel, tag, {}, 1).empty()) readGroup(l, group);
}

void ReadNVE(TLeitor& l, TNVECollectionItem& NVE) { NVE.NVE = l.rCampo(tcStr, u"NVE").AsString(); }

void ReadAdi(TLeitor& l, TAdiCollectionItem& adi) {
    adi.nAdicao = l.rCampo(tcInt, u"nAdicao").AsInteger();
    adi.nSeqAdi = l.rCampo(tcInt, u"nSeqAdic").AsInteger();
    adi.cFabricante = l.rCampo(tcStr, u"cFabricante").AsString();
    adi.vDescDI = l.rCampo(tcDe2, u"vDescDI").AsCurrency();
    adi.nDraw = l.rCampo(tcStr, u"nDraw").AsString();
}

void ReadDI(TLeitor& l, TDICollectionItem& DI) {
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
    DI.nDi = l.rCampo(tcStr, u"nDI").AsString();
    DI.dDi = l.rCampo(tcDat, u"dDI").AsDateTime();
    DI.xLocDesemb = l.rCampo(tcStr, u"xLocDesemb").AsString();
    DI.UFDesemb = l.rCampo(tcStr, u"UFDesemb").AsString();
    DI.dDesemb = l.rCampo(tcDat, u"dDesemb").AsDateTime();
    // Read as integers: an absent tag arrives as "0", which no row lists.
    DI.tpViaTransp = StrToTipoViaTransp(ok, l.rCampo(tcInt, u"tpViaTransp").AsString());
    DI.vAFRMM = l.rCampo(tcDe2, u"vAFRMM").AsCurrency();
    DI.tpIntermedio = StrToTipoIntermedio(ok, l.rCampo(tcInt, u"tpIntermedio").AsString());
    DI.CNPJ = l.rCampoCNPJCPF();
    DI.UFTerceiro = l.rCampo(tcStr, u"UFTerceiro").AsString();
    DI.cExportador = l.rCampo(tcStr, u"cExportador").AsString();
    ReadRepeatedGroup(l, 4, u"adi", DI.adi, [&](auto& adi) { ReadAdi(l, adi); });
}

void ReadDetExport(TLeitor& l, TdetExportCollectionItem& detExport) {
    detExport.nDraw = l.rCampo(tcStr, u"nDraw").AsString();
    // Not tested: without an exportInd group the current group is empty and
    // the three fields read as empty and 0.
    l.rExtrai(4, u"exportInd", {}, 1);
    detExport.nRE = l.rCampo(tcStr, u"nRE").AsString();
    detExport.chNFe = l.rCampo(tcStr, u"chNFe").AsString();
    detExport.qExport = l.rCampo(tcDe4, u"qExport").AsCurrency();
}

void ReadRastro(TLeitor& l, TrastroCollectionItem& rastro) {
    rastro.nLote = l.rCampo(tcStr, u"nLote").AsString();
    rastro.qLote = l.rCampo(tcDe3, u"qLote").AsCurrency();
    rastro.dFab = l.rCampo(tcDat, u"dFab").AsDateTime();
    rastro.dVal = l.rCampo(tcDat, u"dVal").AsDateTime();
    rastro.cAgreg = l.rCampo(tcStr, u"cAgreg").AsString();
}

void ReadVeicProd(TLeitor& l, TveicProd& veic) {
    bool ok = false;
    veic.tpOP = StrTotpOP(ok, l.rCampo(tcStr, u"tpOp").AsString());
    veic.chassi = l.rCampo(tcStr, u"chassi").AsString();
    veic.cCor = l.rCampo(tcStr, u"cCor").AsString();
    veic.xCor = l.rCampo(tcStr, u"xCor").AsString();
    veic.pot = l.rCampo(tcStr, u"pot").AsString();
    veic.Cilin = l.rCampo(tcStr, u"cilin").AsString();
    veic.pesoL = l.rCampo(tcStr, u"pesoL").AsString();
    veic.pesoB = l.rCampo(tcStr, u"pesoB").AsString();
    veic.nSerie = l.rCampo(tcStr, u"nSerie").AsString();
    veic.tpComb = l.rCampo(tcStr, u"tpComb").AsString();
    veic.nMotor = l.rCampo(tcStr, u"nMotor").AsString();
    veic.CMT = l.rCampo(tcStr, u"CMT").AsString();
    veic.dist = l.rCampo(tcStr, u"dist").AsString();
    veic.anoMod = l.rCampo(tcInt, u"anoMod").AsInteger();
    veic.anoFab = l.rCampo(tcInt, u"anoFab").AsInteger();
    veic.tpPint = l.rCampo(tcStr, u"tpPint").AsString();
    veic.tpVeic = l.rCampo(tcInt, u"tpVeic").AsInteger();
    veic.espVeic = l.rCampo(tcInt, u"espVeic").AsInteger();
    veic.VIN = l.rCampo(tcStr, u"VIN").AsString();
    veic.condVeic = StrTocondVeic(ok, l.rCampo(tcStr, u"condVeic").AsString());
    veic.cMod = l.rCampo(tcStr, u"cMod").AsString();
    veic.cCorDENATRAN = l.rCampo(tcStr, u"cCorDENATRAN").AsString();
    veic.lota = l.rCampo(tcInt, u"lota").AsInteger();
    veic.tpRest = l.rCampo(tcInt, u"tpRest").AsInteger();
}

void ReadMed(TLeitor& l, TmedCollectionItem& med) {
    med.cProdANVISA = l.rCampo(tcStr, u"cProdANVISA").AsString();
    med.nLote = l.rCampo(tcStr, u"nLote").AsString();
    med.qLote = l.rCampo(tcDe3, u"qLote").AsCurrency();
    med.dFab = l.rCampo(tcDat, u"dFab").AsDateTime();
    med.dVal = l.rCampo(tcDat, u"dVal").AsDateTime();
    med.vPMC = l.rCampo(tcDe2, u"vPMC").AsCurrency();
}

void ReadArma(TLeitor& l, TarmaCollectionItem& arma) {
    bool ok = false;
    arma.tpArma = StrTotpArma(ok, l.rCampo(tcStr, u"tpArma").AsString());
    arma.nSerie = l.rCampo(tcStr, u"nSerie").AsString();
    arma.nCano = l.rCampo(tcStr, u"nCano").AsString();
    arma.descr = l.rCampo(tcStr, u"descr").AsString();
}

void ReadCIDE(TLeitor& l, TCIDE& CIDE) {
    CIDE.qBCProd = l.rCampo(tcDe4, u"qBCProd").AsCurrency();
    CIDE.vAliqProd = l.rCampo(tcDe4, u"vAliqProd").AsCurrency();
    CIDE.vCIDE = l.rCampo(tcDe2, u"vCIDE").AsCurrency();
}

void ReadEncerrante(TLeitor& l, Tencerrante& encerrante) {
    encerrante.nBico = l.rCampo(tcInt, u"nBico").AsInteger();
    encerrante.nBomba = l.rCampo(tcInt, u"nBomba").AsInteger();
    encerrante.nTanque = l.rCampo(tcInt, u"nTanque").AsInteger();
    encerrante.vEncIni = l.rCampo(tcDe3, u"vEncIni").AsCurrency();
    encerrante.vEncFin = l.rCampo(tcDe3, u"vEncFin").AsCurrency();
}

void ReadICMSComb(TLeitor& l, TICMSComb& ICMS) {
    ICMS.vBCICMS = l.rCampo(tcDe2, u"vBCICMS").AsCurrency();
    ICMS.vICMS = l.rCampo(tcDe2, u"vICMS").AsCurrency();
    ICMS.vBCICMSST = l.rCampo(tcDe2, u"vBCICMSST").AsCurrency();
    ICMS.vICMSST = l.rCampo(tcDe2, u"vICMSST").AsCurrency();
}

void ReadICMSInter(TLeitor& l, TICMSInter& ICMSInter) {
    ICMSInter.vBCICMSSTDest = l.rCampo(tcDe2, u"vBCICMSSTDest").AsCurrency();
    ICMSInter.vICMSSTDest = l.rCampo(tcDe2, u"vICMSSTDest").AsCurrency();
}

void ReadICMSCons(TLeitor& l, TICMSCons& ICMSCons) {
    ICMSCons.vBCICMSSTCons = l.rCampo(tcDe2, u"vBCICMSSTCons").AsCurrency();
    ICMSCons.vICMSSTCons = l.rCampo(tcDe2, u"vICMSSTCons").AsCurrency();
    ICMSCons.UFcons = l.rCampo(tcStr, u"UFCons").AsString();
}

void ReadComb(TLeitor& l, TComb& comb) {
    comb.cProdANP = l.rCampo(tcInt, u"cProdANP").AsInteger();
    comb.pMixGN = l.rCampo(tcDe4, u"pMixGN").AsCurrency();
    comb.descANP = l.rCampo(tcStr, u"descANP").AsString();
    comb.pGLP = l.rCampo(tcDe4, u"pGLP").AsCurrency();
    comb.pGNn = l.rCampo(tcDe4, u"pGNn").AsCurrency();
    comb.pGNi = l.rCampo(tcDe4, u"pGNi").AsCurrency();
    comb.vPart = l.rCampo(tcDe2, u"vPart").AsCurrency();
    comb.CODIF = l.rCampo(tcEsp, u"CODIF").AsString();
    comb.qTemp = l.rCampo(tcDe4, u"qTemp").AsCurrency();
    // Field names match in any letter case, so both reads take the group's
    // first UFCons, wherever it lies: ICMSCons.UFcons is filled even without
    // an ICMSCons group, and that group's own UFCons replaces it below.
    comb.UFcons = l.rCampo(tcStr, u"UFCons").AsString();
    comb.ICMSCons.UFcons = l.rCampo(tcStr, u"UFcons").AsString();
    ReadSingle(l, 4, u"CIDE", comb.CIDE, ReadCIDE);
    ReadSingle(l, 4, u"encerrante", comb.encerrante, ReadEncerrante);
    ReadSingle(l, 4, u"ICMSComb", comb.ICMS, ReadICMSComb);
    ReadSingle(l, 4, u"ICMSInter", comb.ICMSInter, ReadICMSInter);
    ReadSingle(l, 4, u"ICMSCons", comb.ICMSCons, ReadICMSCons);
}

}  // namespace

void TNFeR::ReadProdSubgroups(TProd& Prod) {
    TLeitor& l = m_leitor;
    ReadRepeatedGroup(l, 3, u"NVE", Prod.NVE, [&](auto& item) { ReadNVE(l, item); });
    ReadRepeatedGroup(l, 3, u"DI", Prod.DI, [&](auto& item) { ReadDI(l, item); });
    ReadRepeatedGroup(l, 3, u"detExport", Prod.detExport,
                      [&](auto& item) { ReadDetExport(l, item); });
    ReadRepeatedGroup(l, 3, u"rastro", Prod.rastro, [&](auto& item) { ReadRastro(l, item); });
    ReadSingle(l, 3, u"veicProd", Prod.veicProd, ReadVeicProd);
    ReadRepeatedGroup(l, 3, u"med", Prod.med, [&](auto& item) { ReadMed(l, item); });
    ReadRepeatedGroup(l, 3, u"arma", Prod.arma, [&](auto& item) { ReadArma(l, item); });
    ReadSingle(l, 3, u"comb", Prod.comb, ReadComb);
}

}  // namespace quorbel
