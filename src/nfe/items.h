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
    Text cProd;
    std::int32_t nItem = 0;
    Text cEAN;
    Text xProd;
    Text NCM;
    Text EXTIPI;
    Text CFOP;
    Text uCom;
    Currency qCom;
    double vUnCom = 0;
    Currency vProd;
    Text cEANTrib;
    Text uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TIndicadorTotal IndTot{};
    TDICollection DI;
    Text xPed;
    Text nItemPed;
    TdetExportCollection detExport;
    TrastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    Text nRECOPI;
    Text nFCI;
    TNVECollection NVE;
    Text CEST;
    TIndEscala indEscala{};
    Text CNPJFab;
    Text cBenef;

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("cProd", s.cProd...);
        v("nItem", s.nItem...);
        v("cEAN", s.cEAN...);
        v("xProd", s.xProd...);
        v("NCM", s.NCM...);
        v("EXTIPI", s.EXTIPI...);
        v("CFOP", s.CFOP...);
        v("uCom", s.uCom...);
        v("qCom", s.qCom...);
        v("vUnCom", s.vUnCom...);
        v("vProd", s.vProd...);
        v("cEANTrib", s.cEANTrib...);
        v("uTrib", s.uTrib...);
        v("qTrib", s.qTrib...);
        v("vUnTrib", s.vUnTrib...);
        v("vFrete", s.vFrete...);
        v("vSeg", s.vSeg...);
        v("vDesc", s.vDesc...);
        v("vOutro", s.vOutro...);
        v("IndTot", s.IndTot...);
        v("DI", s.DI...);
        v("xPed", s.xPed...);
        v("nItemPed", s.nItemPed...);
        v("detExport", s.detExport...);
        v("rastro", s.rastro...);
        v("veicProd", s.veicProd...);
        v("med", s.med...);
        v("arma", s.arma...);
        v("comb", s.comb...);
        v("nRECOPI", s.nRECOPI...);
        v("nFCI", s.nFCI...);
        v("NVE", s.NVE...);
        v("CEST", s.CEST...);
        v("indEscala", s.indEscala...);
        v("CNPJFab", s.CNPJFab...);
        v("cBenef", s.cBenef...);
    }
};

// One item (det): its product, its taxes, what a return gives back and its
// free text.
class TDetCollectionItem : public TModel<TDetCollectionItem> {
public:
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;
    Currency vIPIDevol;
    Text infAdProd;

    template <class V, class... S>
    static void Members(V& v, S&... s) {
        v("Prod", s.Prod...);
        v("Imposto", s.Imposto...);
        v("pDevol", s.pDevol...);
        v("vIPIDevol", s.vIPIDevol...);
        v("infAdProd", s.infAdProd...);
    }
};

// The document's items, in document order.
class TDetCollection : public TModelCollection<TDetCollection, TDetCollectionItem> {};

}  // namespace quorbel
