// Totals, transport, billing and payment.

#include "nfe/nfe_reader.h"

namespace quorbel {

// Not read yet: the members keep their values.
void TNFeR::ReadTotal() {}
void TNFeR::ReadTransp() {}
void TNFeR::ReadCobr() {}
void TNFeR::ReadPag() {}

}  // namespace quorbel
