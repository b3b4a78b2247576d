// The taxes of one item: imposto and impostoDevol.

#include "nfe/nfe_reader.h"

namespace quorbel {

// Not read yet: the members keep their values.
void TNFeR::ReadImposto(TDetCollectionItem&) {}

}  // namespace quorbel
