// The sub-groups a product may carry for particular goods and operations:
// import declarations, export details, batch tracing, vehicles, medicines,
// weapons, fuel and extended classification codes.
#pragma once

#include "nfe/model.h"

namespace quorbel {

// One import declaration (DI) with its additions.
class TDICollectionItem : public TModel<TDICollectionItem> {};
class TDICollection : public TModelCollection<TDICollection, TDICollectionItem> {};

// One export detail (detExport).
class TdetExportCollectionItem : public TModel<TdetExportCollectionItem> {};
class TdetExportCollection
    : public TModelCollection<TdetExportCollection, TdetExportCollectionItem> {};

// One traced batch (rastro).
class TrastroCollectionItem : public TModel<TrastroCollectionItem> {};
class TrastroCollection : public TModelCollection<TrastroCollection, TrastroCollectionItem> {};

// New-vehicle data (veicProd); present in every product, empty when absent.
class TveicProd : public TModel<TveicProd> {};

// One medicine (med).
class TmedCollectionItem : public TModel<TmedCollectionItem> {};
class TmedCollection : public TModelCollection<TmedCollection, TmedCollectionItem> {};

// One weapon (arma).
class TarmaCollectionItem : public TModel<TarmaCollectionItem> {};
class TarmaCollection : public TModelCollection<TarmaCollection, TarmaCollectionItem> {};

// Fuel data (comb); present in every product, empty when absent.
class TComb : public TModel<TComb> {};

// One extended classification code (NVE).
class TNVECollectionItem : public TModel<TNVECollectionItem> {};
class TNVECollection : public TModelCollection<TNVECollection, TNVECollectionItem> {};

}  // namespace quorbel
