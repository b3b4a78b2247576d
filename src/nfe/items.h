// The invoiced lines of a document: items (det) and their product data.
#pragma once

#include <cstdint>

#include "codes/nfe_codes.h"
#include "codes/shared_codes.h"
#include "core/currency.h"
#include "core/text.h"
#include "nfe/model.h"
#include "nfe/product_groups.h"
#include "nfe/taxes.h"

namespace quorbel {

// The prod group of one item. nItem is the item's place in the document,
// counted from 1, not the value of its nItem attribute.
class TProd : public TModel<TProd> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(Text, cProd);
    QUORBEL_MEMBER(std::int32_t, nItem);
    QUORBEL_MEMBER(Text, cEAN);
    QUORBEL_MEMBER(Text, xProd);
    QUORBEL_MEMBER(Text, NCM);
    QUORBEL_MEMBER(Text, EXTIPI);
    QUORBEL_MEMBER(Text, CFOP);
    QUORBEL_MEMBER(Text, uCom);
    QUORBEL_MEMBER(Currency, qCom);
    QUORBEL_MEMBER(double, vUnCom);
    QUORBEL_MEMBER(Currency, vProd);
    QUORBEL_MEMBER(Text, cEANTrib);
    QUORBEL_MEMBER(Text, uTrib);
    QUORBEL_MEMBER(Currency, qTrib);
    QUORBEL_MEMBER(double, vUnTrib);
    QUORBEL_MEMBER(Currency, vFrete);
    QUORBEL_MEMBER(Currency, vSeg);
    QUORBEL_MEMBER(Currency, vDesc);
    QUORBEL_MEMBER(Currency, vOutro);
    QUORBEL_MEMBER(TIndicadorTotal, IndTot);
    QUORBEL_MEMBER(TDICollection, DI);
    QUORBEL_MEMBER(Text, xPed);
    QUORBEL_MEMBER(Text, nItemPed);
    QUORBEL_MEMBER(TdetExportCollection, detExport);
    QUORBEL_MEMBER(TrastroCollection, rastro);
    QUORBEL_MEMBER(TveicProd, veicProd);
    QUORBEL_MEMBER(TmedCollection, med);
    QUORBEL_MEMBER(TarmaCollection, arma);
    QUORBEL_MEMBER(TComb, comb);
    QUORBEL_MEMBER(Text, nRECOPI);
    QUORBEL_MEMBER(Text, nFCI);
    QUORBEL_MEMBER(TNVECollection, NVE);
    QUORBEL_MEMBER(Text, CEST);
    QUORBEL_MEMBER(TIndEscala, indEscala);
    QUORBEL_MEMBER(Text, CNPJFab);
    QUORBEL_MEMBER(Text, cBenef);
    QUORBEL_MEMBERS_END;
};

// One item (det): its product, its taxes, what a return gives back and its
// free text.
class TDetCollectionItem : public TModel<TDetCollectionItem> {
public:
    QUORBEL_MEMBERS_BEGIN;
    QUORBEL_MEMBER(TProd, Prod);
    QUORBEL_MEMBER(TImposto, Imposto);
    QUORBEL_MEMBER(Currency, pDevol);
    QUORBEL_MEMBER(Currency, vIPIDevol);
    QUORBEL_MEMBER(Text, infAdProd);
    QUORBEL_MEMBERS_END;
};

// The document's items, in document order.
class TDetCollection : public TModelCollection<TDetCollection, TDetCollectionItem> {};

}  // namespace quorbel
