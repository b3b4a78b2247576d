// Additional information, export, purchase and sugar-cane supply.

#include "nfe/nfe_reader.h"

namespace quorbel {

// Not read yet: the members keep their values.
void TNFeR::ReadInfAdic() {}
void TNFeR::ReadExporta() {}
void TNFeR::ReadCompra() {}
void TNFeR::ReadCana() {}

}  // namespace quorbel
