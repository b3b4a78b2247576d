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
    // rExtrai makes the group it finds current, so the field reads in readGroup look only inside
    // it. An empty result is taken to mean the group is absent, and readGroup is not called.
    if (!l.rExtrai(nivel, tag, {}, 1).empty()) readGroup(l, group);
}

// Called once for each NVE occurrence, with that occurrence current; each one holds only its code,
// kept as text.
void ReadNVE(TLeitor& l, TNVECollectionItem& NVE) { NVE.NVE = l.FieldText(tcStr, u"NVE"_tag); }

void ReadAdi(TLeitor& l, TAdiCollectionItem& adi) {
    // Both counters come through FieldInteger; nSeqAdi is filled from the tag written nSeqAdic.
    adi.nAdicao = l.FieldInteger(tcInt, u"nAdicao"_tag);
    adi.nSeqAdi = l.FieldInteger(tcInt, u"nSeqAdic"_tag);
    adi.cFabricante = l.FieldText(tcStr, u"cFabricante"_tag);
    adi.vDescDI = l.FieldAmount(tcDe2, u"vDescDI"_tag);
    adi.nDraw = l.FieldText(tcStr, u"nDraw"_tag);
}

void ReadDI(TLeitor& l, TDICollectionItem& DI) {
    bool ok = false;  // an unlisted code is no error: the conversion's fallback stands
    // The DI group is current here. Its own fields must all be read before the adi groups at the
    // end, because extracting an adi makes that adi the current group.
    DI.nDi = l.FieldText(tcStr, u"nDI"_tag);
    // Dates go through rCampo with tcDat and are converted by AsDateTime; dDesemb below is read
    // the same way.
    DI.dDi = l.rCampo(tcDat, u"dDI"_tag).AsDateTime();
    DI.xLocDesemb = l.FieldText(tcStr, u"xLocDesemb"_tag);
    DI.UFDesemb = l.FieldText(tcStr, u"UFDesemb"_tag);
    DI.dDesemb = l.rCampo(tcDat, u"dDesemb"_tag).AsDateTime();
    // Read as integers: an absent tag arrives as "0", which no row lists.
    DI.tpViaTransp = StrToTipoViaTransp(ok, l.rCampo(tcInt, u"tpViaTransp"_tag).AsString());
    DI.vAFRMM = l.FieldAmount(tcDe2, u"vAFRMM"_tag);
    DI.tpIntermedio = StrToTipoIntermedio(ok, l.rCampo(tcInt, u"tpIntermedio"_tag).AsString());
    DI.CNPJ = l.rCampoCNPJCPF();
    DI.UFTerceiro = l.FieldText(tcStr, u"UFTerceiro"_tag);
    DI.cExportador = l.FieldText(tcStr, u"cExportador"_tag);
    // Each adi is sought at level 4, inside this DI at level 3, and handed to ReadAdi.
    ReadRepeatedGroup(l, 4, u"adi"_tag, DI.adi, [&](auto& adi) { ReadAdi(l, adi); });
}

void ReadDetExport(TLeitor& l, TdetExportCollectionItem& detExport) {
    detExport.nDraw = l.FieldText(tcStr, u"nDraw"_tag);
    // Not tested: without an exportInd group the current group is empty and
    // the three fields read as empty and 0.
    l.rExtrai(4, u"exportInd"_tag, {}, 1);
    // From here on the current group is exportInd, or empty. So nDraw, which belongs to detExport
    // itself, is read before the extraction, and these three come from the indicator group.
    detExport.nRE = l.FieldText(tcStr, u"nRE"_tag);
    detExport.chNFe = l.FieldText(tcStr, u"chNFe"_tag);
    detExport.qExport = l.FieldAmount(tcDe4, u"qExport"_tag);
}

void ReadRastro(TLeitor& l, TrastroCollectionItem& rastro) {
    rastro.nLote = l.FieldText(tcStr, u"nLote"_tag);
    // qLote keeps three decimals (tcDe3), unlike the two-decimal amounts around it.
    rastro.qLote = l.FieldAmount(tcDe3, u"qLote"_tag);
    rastro.dFab = l.rCampo(tcDat, u"dFab"_tag).AsDateTime();
    rastro.dVal = l.rCampo(tcDat, u"dVal"_tag).AsDateTime();
    rastro.cAgreg = l.FieldText(tcStr, u"cAgreg"_tag);
}

void ReadVeicProd(TLeitor& l, TveicProd& veic) {
    bool ok = false;
    // The ok flag is never checked, so tpOP and condVeic keep whatever the conversion returns for
    // an unlisted code. The tags spelled tpOp and cilin still match, because field names ignore
    // letter case.
    veic.tpOP = StrTotpOP(ok, l.FieldText(tcStr, u"tpOp"_tag));
    veic.chassi = l.FieldText(tcStr, u"chassi"_tag);
    veic.cCor = l.FieldText(tcStr, u"cCor"_tag);
    veic.xCor = l.FieldText(tcStr, u"xCor"_tag);
    veic.pot = l.FieldText(tcStr, u"pot"_tag);
    veic.Cilin = l.FieldText(tcStr, u"cilin"_tag);
    veic.pesoL = l.FieldText(tcStr, u"pesoL"_tag);
    veic.pesoB = l.FieldText(tcStr, u"pesoB"_tag);
    veic.nSerie = l.FieldText(tcStr, u"nSerie"_tag);
    veic.tpComb = l.FieldText(tcStr, u"tpComb"_tag);
    veic.nMotor = l.FieldText(tcStr, u"nMotor"_tag);
    veic.CMT = l.FieldText(tcStr, u"CMT"_tag);
    veic.dist = l.FieldText(tcStr, u"dist"_tag);
    // The years, tpVeic, espVeic, lota and tpRest come in as integers; the other vehicle fields
    // stay as text, exactly as written.
    veic.anoMod = l.FieldInteger(tcInt, u"anoMod"_tag);
    veic.anoFab = l.FieldInteger(tcInt, u"anoFab"_tag);
    veic.tpPint = l.FieldText(tcStr, u"tpPint"_tag);
    veic.tpVeic = l.FieldInteger(tcInt, u"tpVeic"_tag);
    veic.espVeic = l.FieldInteger(tcInt, u"espVeic"_tag);
    veic.VIN = l.FieldText(tcStr, u"VIN"_tag);
    veic.condVeic = StrTocondVeic(ok, l.FieldText(tcStr, u"condVeic"_tag));
    veic.cMod = l.FieldText(tcStr, u"cMod"_tag);
    veic.cCorDENATRAN = l.FieldText(tcStr, u"cCorDENATRAN"_tag);
    veic.lota = l.FieldInteger(tcInt, u"lota"_tag);
    veic.tpRest = l.FieldInteger(tcInt, u"tpRest"_tag);
}

void ReadMed(TLeitor& l, TmedCollectionItem& med) {
    // These are the same batch fields as in rastro, read from the med occurrence that is current,
    // with vPMC as the only extra amount.
    med.cProdANVISA = l.FieldText(tcStr, u"cProdANVISA"_tag);
    med.nLote = l.FieldText(tcStr, u"nLote"_tag);
    med.qLote = l.FieldAmount(tcDe3, u"qLote"_tag);
    med.dFab = l.rCampo(tcDat, u"dFab"_tag).AsDateTime();
    med.dVal = l.rCampo(tcDat, u"dVal"_tag).AsDateTime();
    med.vPMC = l.FieldAmount(tcDe2, u"vPMC"_tag);
}

void ReadArma(TLeitor& l, TarmaCollectionItem& arma) {
    bool ok = false;
    arma.tpArma = StrTotpArma(ok, l.FieldText(tcStr, u"tpArma"_tag));
    arma.nSerie = l.FieldText(tcStr, u"nSerie"_tag);
    arma.nCano = l.FieldText(tcStr, u"nCano"_tag);
    arma.descr = l.FieldText(tcStr, u"descr"_tag);
}

// Runs only when ReadSingle has found CIDE inside comb. qBCProd and vAliqProd keep four decimals,
// and vCIDE keeps two.
void ReadCIDE(TLeitor& l, TCIDE& CIDE) {
    CIDE.qBCProd = l.FieldAmount(tcDe4, u"qBCProd"_tag);
    CIDE.vAliqProd = l.FieldAmount(tcDe4, u"vAliqProd"_tag);
    CIDE.vCIDE = l.FieldAmount(tcDe2, u"vCIDE"_tag);
}

void ReadEncerrante(TLeitor& l, Tencerrante& encerrante) {
    // nBico, nBomba and nTanque come in as integers; the two vEnc amounts keep three decimals.
    encerrante.nBico = l.FieldInteger(tcInt, u"nBico"_tag);
    encerrante.nBomba = l.FieldInteger(tcInt, u"nBomba"_tag);
    encerrante.nTanque = l.FieldInteger(tcInt, u"nTanque"_tag);
    encerrante.vEncIni = l.FieldAmount(tcDe3, u"vEncIni"_tag);
    encerrante.vEncFin = l.FieldAmount(tcDe3, u"vEncFin"_tag);
}

void ReadICMSComb(TLeitor& l, TICMSComb& ICMS) {
    ICMS.vBCICMS = l.FieldAmount(tcDe2, u"vBCICMS"_tag);
    ICMS.vICMS = l.FieldAmount(tcDe2, u"vICMS"_tag);
    ICMS.vBCICMSST = l.FieldAmount(tcDe2, u"vBCICMSST"_tag);
    ICMS.vICMSST = l.FieldAmount(tcDe2, u"vICMSST"_tag);
}

void ReadICMSInter(TLeitor& l, TICMSInter& ICMSInter) {
    ICMSInter.vBCICMSSTDest = l.FieldAmount(tcDe2, u"vBCICMSSTDest"_tag);
    ICMSInter.vICMSSTDest = l.FieldAmount(tcDe2, u"vICMSSTDest"_tag);
}

void ReadICMSCons(TLeitor& l, TICMSCons& ICMSCons) {
    ICMSCons.vBCICMSSTCons = l.FieldAmount(tcDe2, u"vBCICMSSTCons"_tag);
    ICMSCons.vICMSSTCons = l.FieldAmount(tcDe2, u"vICMSSTCons"_tag);
    ICMSCons.UFcons = l.FieldText(tcStr, u"UFCons"_tag);
}

void ReadComb(TLeitor& l, TComb& comb) {
    // comb is the current group here, so its own fields are all read before any level-4 group is
    // extracted and made current.
    comb.cProdANP = l.FieldInteger(tcInt, u"cProdANP"_tag);
    comb.pMixGN = l.FieldAmount(tcDe4, u"pMixGN"_tag);
    comb.descANP = l.FieldText(tcStr, u"descANP"_tag);
    comb.pGLP = l.FieldAmount(tcDe4, u"pGLP"_tag);
    comb.pGNn = l.FieldAmount(tcDe4, u"pGNn"_tag);
    comb.pGNi = l.FieldAmount(tcDe4, u"pGNi"_tag);
    comb.vPart = l.FieldAmount(tcDe2, u"vPart"_tag);
    comb.CODIF = l.FieldText(tcEsp, u"CODIF"_tag);
    comb.qTemp = l.FieldAmount(tcDe4, u"qTemp"_tag);
    // Field names match in any letter case, so both reads take the group's
    // first UFCons, wherever it lies: ICMSCons.UFcons is filled even without
    // an ICMSCons group, and that group's own UFCons replaces it below.
    comb.UFcons = l.FieldText(tcStr, u"UFCons"_tag);
    comb.ICMSCons.UFcons = l.FieldText(tcStr, u"UFcons"_tag);
    // Each of these groups is sought at level 4 within comb, one after another. A missing group is
    // skipped, and its members keep their values.
    ReadSingle(l, 4, u"CIDE"_tag, comb.CIDE, ReadCIDE);
    ReadSingle(l, 4, u"encerrante"_tag, comb.encerrante, ReadEncerrante);
    ReadSingle(l, 4, u"ICMSComb"_tag, comb.ICMS, ReadICMSComb);
    ReadSingle(l, 4, u"ICMSInter"_tag, comb.ICMSInter, ReadICMSInter);
    ReadSingle(l, 4, u"ICMSCons"_tag, comb.ICMSCons, ReadICMSCons);
}

}  // namespace

// Runs only when the item has its own prod at level 2, as ReadItem checks; each sub-group is
// sought at level 3 within that prod. Repeated groups go through ReadRepeatedGroup with one reader
// for each occurrence. veicProd and comb occur once and go through ReadSingle.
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
