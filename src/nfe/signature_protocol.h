// Supplementary data of a consumer invoice, the XML signature and the
// authorization protocol, as document data (nothing is verified).
#pragma once

#include "nfe/model.h"

namespace quorbel {

// The infNFeSupl group: QR code text and key lookup address.
class TinfNFeSupl : public TModel<TinfNFeSupl> {};

// The document's Signature as read.
class TSignature : public TModel<TSignature> {};

// The protNFe the tax authority returned for the document.
class TProcNFe : public TModel<TProcNFe> {};

}  // namespace quorbel
