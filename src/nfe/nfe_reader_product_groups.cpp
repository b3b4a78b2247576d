// The product sub-groups of one item: NVE, DI with adi, detExport, rastro,
// veicProd, med, arma and comb.

#include "nfe/nfe_reader.h"

namespace quorbel {

// Not read yet: the members keep their values.
void TNFeR::ReadProdSubgroups(TProd&) {}

}  // namespace quorbel
