// The taxes of one item (imposto).
#pragma once

#include "nfe/model.h"

namespace quorbel {

// ICMS, IPI, II, PIS, COFINS and their substitution forms, ISSQN and the
// ICMS sharing with the destination state.
class TImposto : public TModel<TImposto> {};

}  // namespace quorbel
