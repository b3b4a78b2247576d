// What follows the items: document totals, transport, billing and payment.
#pragma once

#include "nfe/model.h"

namespace quorbel {

// The total group: ICMS totals, service-tax totals, withheld taxes.
class TTotal : public TModel<TTotal> {};

// The transp group: freight mode, carrier, vehicles, volumes.
class TTransp : public TModel<TTransp> {};

// The cobr group: the invoice and its instalments.
class TCobr : public TModel<TCobr> {};

// One payment (pag, or detPag from layout 4.00 on).
class TpagCollectionItem : public TModel<TpagCollectionItem> {};
class TpagCollection : public TModelCollection<TpagCollection, TpagCollectionItem> {};

}  // namespace quorbel
