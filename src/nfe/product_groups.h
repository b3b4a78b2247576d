// The sub-groups a product may carry for particular goods and operations:
// import declarations, export details, batch tracing, vehicles, medicines,
// weapons, fuel and extended classification codes.
#pragma once

#include <cstdint>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/currency.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// One addition (adi) of an import declaration.
class TAdiCollectionItem : public TModel<TAdiCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, nAdicao);
    QUORBEL_MEMBER(std::int32_t, nSeqAdi);
    QUORBEL_MEMBER(Text, cFabricante);
    QUORBEL_MEMBER(Currency, vDescDI);
    QUORBEL_MEMBER(Text, nDraw);
    QUORBEL_MEMBERS_END;
};
class TAdiCollection : public TModelCollection<TAdiCollection, TAdiCollectionItem> {};

// One import declaration (DI) with its additions. CNPJ holds the acquirer's
// CPF when the declaration gives no CNPJ.
class TDICollectionItem : public TModel<TDICollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nDi);
    QUORBEL_DATE_MEMBER(dDi);
    QUORBEL_MEMBER(Text, xLocDesemb);
    QUORBEL_MEMBER(Text, UFDesemb);
    QUORBEL_DATE_MEMBER(dDesemb);
    QUORBEL_MEMBER(TTipoViaTransp, tpViaTransp);
    QUORBEL_MEMBER(Currency, vAFRMM);
    QUORBEL_MEMBER(TTipoIntermedio, tpIntermedio);
    QUORBEL_MEMBER(Text, CNPJ);
    QUORBEL_MEMBER(Text, UFTerceiro);
    QUORBEL_MEMBER(Text, cExportador);
    QUORBEL_MEMBER(TAdiCollection, adi);
    QUORBEL_MEMBERS_END;
};
class TDICollection : public TModelCollection<TDICollection, TDICollectionItem> {};

// One export detail (detExport); nRE, chNFe and qExport come from its
// exportInd group.
class TdetExportCollectionItem : public TModel<TdetExportCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nDraw);
    QUORBEL_MEMBER(Text, nRE);
    QUORBEL_MEMBER(Text, chNFe);
    QUORBEL_MEMBER(Currency, qExport);
    QUORBEL_MEMBERS_END;
};
class TdetExportCollection
    : public TModelCollection<TdetExportCollection, TdetExportCollectionItem> {};

// One traced batch (rastro).
class TrastroCollectionItem : public TModel<TrastroCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nLote);
    QUORBEL_MEMBER(Currency, qLote);
    QUORBEL_DATE_MEMBER(dFab);
    QUORBEL_DATE_MEMBER(dVal);
    QUORBEL_MEMBER(Text, cAgreg);
    QUORBEL_MEMBERS_END;
};
class TrastroCollection : public TModelCollection<TrastroCollection, TrastroCollectionItem> {};

// New-vehicle data (veicProd); present in every product, empty when absent.
class TveicProd : public TModel<TveicProd> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TTipoOperacao, tpOP);
    QUORBEL_MEMBER(Text, chassi);
    QUORBEL_MEMBER(Text, cCor);
    QUORBEL_MEMBER(Text, xCor);
    QUORBEL_MEMBER(Text, pot);
    QUORBEL_MEMBER(Text, Cilin);
    QUORBEL_MEMBER(Text, pesoL);
    QUORBEL_MEMBER(Text, pesoB);
    QUORBEL_MEMBER(Text, nSerie);
    QUORBEL_MEMBER(Text, tpComb);
    QUORBEL_MEMBER(Text, nMotor);
    QUORBEL_MEMBER(Text, CMT);
    QUORBEL_MEMBER(Text, dist);
    QUORBEL_MEMBER(std::int32_t, anoMod);
    QUORBEL_MEMBER(std::int32_t, anoFab);
    QUORBEL_MEMBER(Text, tpPint);
    QUORBEL_MEMBER(std::int32_t, tpVeic);
    QUORBEL_MEMBER(std::int32_t, espVeic);
    QUORBEL_MEMBER(Text, VIN);
    QUORBEL_MEMBER(TCondicaoVeiculo, condVeic);
    QUORBEL_MEMBER(Text, cMod);
    QUORBEL_MEMBER(Text, cCorDENATRAN);
    QUORBEL_MEMBER(std::int32_t, lota);
    QUORBEL_MEMBER(std::int32_t, tpRest);
    QUORBEL_MEMBERS_END;

    // The fuel type spelled out ("02 - GASOLINA") for the decimal codes 1 to
    // 18, leading zeros allowed; any other tpComb (empty, "99", "A") as it is.
    Text CombDescricao() const;
};

// One medicine (med).
class TmedCollectionItem : public TModel<TmedCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, cProdANVISA);
    QUORBEL_MEMBER(Text, nLote);
    QUORBEL_MEMBER(Currency, qLote);
    QUORBEL_DATE_MEMBER(dFab);
    QUORBEL_DATE_MEMBER(dVal);
    QUORBEL_MEMBER(Currency, vPMC);
    QUORBEL_MEMBERS_END;
};
class TmedCollection : public TModelCollection<TmedCollection, TmedCollectionItem> {};

// One weapon (arma).
class TarmaCollectionItem : public TModel<TarmaCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TTipoArma, tpArma);
    QUORBEL_MEMBER(Text, nSerie);
    QUORBEL_MEMBER(Text, nCano);
    QUORBEL_MEMBER(Text, descr);
    QUORBEL_MEMBERS_END;
};
class TarmaCollection : public TModelCollection<TarmaCollection, TarmaCollectionItem> {};

// The fuel contribution of a fuel product (CIDE).
class TCIDE : public TModel<TCIDE> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, qBCProd);
    QUORBEL_MEMBER(Currency, vAliqProd);
    QUORBEL_MEMBER(Currency, vCIDE);
    QUORBEL_MEMBERS_END;
};

// The pump meter readings of a fuel sale (encerrante).
class Tencerrante : public TModel<Tencerrante> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, nBico);
    QUORBEL_MEMBER(std::int32_t, nBomba);
    QUORBEL_MEMBER(std::int32_t, nTanque);
    QUORBEL_MEMBER(Currency, vEncIni);
    QUORBEL_MEMBER(Currency, vEncFin);
    QUORBEL_MEMBERS_END;
};

// The ICMS of a fuel product (ICMSComb).
class TICMSComb : public TModel<TICMSComb> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBCICMS);
    QUORBEL_MEMBER(Currency, vICMS);
    QUORBEL_MEMBER(Currency, vBCICMSST);
    QUORBEL_MEMBER(Currency, vICMSST);
    QUORBEL_MEMBERS_END;
};

// The fuel ICMS of an interstate operation, due to the destination state.
class TICMSInter : public TModel<TICMSInter> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBCICMSSTDest);
    QUORBEL_MEMBER(Currency, vICMSSTDest);
    QUORBEL_MEMBERS_END;
};

// The fuel ICMS due to the state where the fuel is consumed.
class TICMSCons : public TModel<TICMSCons> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Currency, vBCICMSSTCons);
    QUORBEL_MEMBER(Currency, vICMSSTCons);
    QUORBEL_MEMBER(Text, UFcons);
    QUORBEL_MEMBERS_END;
};

// Fuel data (comb); present in every product, empty when absent. The
// document's first UFCons in the group fills both UFcons and ICMSCons.UFcons;
// an ICMSCons group of its own then replaces the latter.
class TComb : public TModel<TComb> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, cProdANP);
    QUORBEL_MEMBER(Currency, pMixGN);
    QUORBEL_MEMBER(Text, descANP);
    QUORBEL_MEMBER(Currency, pGLP);
    QUORBEL_MEMBER(Currency, pGNn);
    QUORBEL_MEMBER(Currency, pGNi);
    QUORBEL_MEMBER(Currency, vPart);
    QUORBEL_MEMBER(Text, CODIF);
    QUORBEL_MEMBER(Currency, qTemp);
    QUORBEL_MEMBER(Text, UFcons);
    QUORBEL_MEMBER(TCIDE, CIDE);
    QUORBEL_MEMBER(TICMSComb, ICMS);
    QUORBEL_MEMBER(TICMSInter, ICMSInter);
    QUORBEL_MEMBER(TICMSCons, ICMSCons);
    QUORBEL_MEMBER(Tencerrante, encerrante);
    QUORBEL_MEMBERS_END;
};

// One extended classification code (NVE).
class TNVECollectionItem : public TModel<TNVECollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, NVE);
    QUORBEL_MEMBERS_END;
};
class TNVECollection : public TModelCollection<TNVECollection, TNVECollectionItem> {};

}  // namespace quorbel
