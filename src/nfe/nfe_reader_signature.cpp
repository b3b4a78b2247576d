// The signature, the supplementary data and the authorization protocol.

#include "nfe/nfe_reader.h"

namespace quorbel {

// Not read yet: the members keep their values.
void TNFeR::ReadSignature() {}
void TNFeR::ReadInfNFeSupl() {}
void TNFeR::ReadProtNFe() {}

}  // namespace quorbel
