// The identification and parties steps of TNFeR::LerXml: ide with its referenced
// documents, emit, avulsa, dest, retirada, entrega and autXML.

#include "nfe/nfe_reader.h"

namespace quorbel {

// Not read yet: the members keep their values.
void TNFeR::ReadIde() {}
void TNFeR::ReadEmit() {}
void TNFeR::ReadAvulsa() {}
void TNFeR::ReadDest() {}
void TNFeR::ReadRetirada() {}
void TNFeR::ReadEntrega() {}
void TNFeR::ReadAutXML() {}

}  // namespace quorbel
