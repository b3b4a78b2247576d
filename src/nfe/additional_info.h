// Additional information, export, public purchase and sugar-cane supply.
#pragma once

#include <cstdint>

#include "codes/shared_codes.h"
#include "core/currency.h"
#include "core/text.h"
#include "nfe/model.h"

namespace quorbel {

// One observation (obsCont or obsFisco): the field named by its xCampo
// attribute and its text.
class TobsContCollectionItem : public TModel<TobsContCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, xCampo);
    QUORBEL_MEMBER(Text, xTexto);
    QUORBEL_MEMBERS_END;
};
class TobsContCollection : public TModelCollection<TobsContCollection, TobsContCollectionItem> {};

class TobsFiscoCollectionItem : public TModel<TobsFiscoCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, xCampo);
    QUORBEL_MEMBER(Text, xTexto);
    QUORBEL_MEMBERS_END;
};
class TobsFiscoCollection : public TModelCollection<TobsFiscoCollection, TobsFiscoCollectionItem> {
};

// One referenced legal process (procRef).
class TprocRefCollectionItem : public TModel<TprocRefCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, nProc);
    QUORBEL_MEMBER(TIndicadorProcesso, indProc);
    QUORBEL_MEMBERS_END;
};
class TprocRefCollection : public TModelCollection<TprocRefCollection, TprocRefCollectionItem> {};

// The infAdic group: free texts, observations, referenced processes.
class TInfAdic : public TModel<TInfAdic> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, infAdFisco);
    QUORBEL_MEMBER(Text, infCpl);
    QUORBEL_MEMBER(TobsContCollection, obsCont);
    QUORBEL_MEMBER(TobsFiscoCollection, obsFisco);
    QUORBEL_MEMBER(TprocRefCollection, procRef);
    QUORBEL_MEMBERS_END;
};

// The exporta group: places of embarkation and dispatch. The fields of the
// older layout (UFEmbarq, xLocEmbarq) and of the newer one are kept side by side.
class TExporta : public TModel<TExporta> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, UFembarq);
    QUORBEL_MEMBER(Text, xLocEmbarq);
    QUORBEL_MEMBER(Text, UFSaidaPais);
    QUORBEL_MEMBER(Text, xLocExporta);
    QUORBEL_MEMBER(Text, xLocDespacho);
    QUORBEL_MEMBERS_END;
};

// The compra group: commitment note, order and contract.
class TCompra : public TModel<TCompra> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, xNEmp);
    QUORBEL_MEMBER(Text, xPed);
    QUORBEL_MEMBER(Text, xCont);
    QUORBEL_MEMBERS_END;
};

// One day's supply of cane (forDia): the day from the group's dia attribute.
class TForDiaCollectionItem : public TModel<TForDiaCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(std::int32_t, dia);
    QUORBEL_MEMBER(Currency, qtde);
    QUORBEL_MEMBERS_END;
};
class TForDiaCollection : public TModelCollection<TForDiaCollection, TForDiaCollectionItem> {};

// One deduction from the supply's value (deduc).
class TDeducCollectionItem : public TModel<TDeducCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, xDed);
    QUORBEL_MEMBER(Currency, vDed);
    QUORBEL_MEMBERS_END;
};
class TDeducCollection : public TModelCollection<TDeducCollection, TDeducCollectionItem> {};

// The cana group: sugar-cane supplied to a mill.
class TCana : public TModel<TCana> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, safra);
    QUORBEL_MEMBER(Text, ref);
    QUORBEL_MEMBER(TForDiaCollection, fordia);
    QUORBEL_MEMBER(double, qTotMes);
    QUORBEL_MEMBER(double, qTotAnt);
    QUORBEL_MEMBER(double, qTotGer);
    QUORBEL_MEMBER(TDeducCollection, deduc);
    QUORBEL_MEMBER(Currency, vFor);
    QUORBEL_MEMBER(Currency, vTotDed);
    QUORBEL_MEMBER(Currency, vLiqFor);
    QUORBEL_MEMBERS_END;
};

}  // namespace quorbel
