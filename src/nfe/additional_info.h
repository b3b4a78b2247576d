// Additional information, export, public purchase and sugar-cane supply.
#pragma once

#include "nfe/model.h"

namespace quorbel {

// The infAdic group: free texts, observations, referenced processes.
class TInfAdic : public TModel<TInfAdic> {};

// The exporta group: places of embarkation and dispatch.
class TExporta : public TModel<TExporta> {};

// The compra group: commitment note, order and contract.
class TCompra : public TModel<TCompra> {};

// The cana group: sugar-cane supplied to a mill.
class TCana : public TModel<TCana> {};

}  // namespace quorbel
