/*
 * Decides which product barcodes get listed and how product codes show, using the EAN-13 check.
 */
#include "validation/product_rules.h"

#include "core/strconv.h"
#include "validation/ean13.h"

namespace quorbel {

bool IsInvalidBarcode(TextView cEAN) { return !cEAN.empty() && !EAN13Valido(cEAN); }

std::optional<std::int32_t> ProductCodeNumber(TextView cProd) { return TryStrToIntDecimal(cProd); }

}  // namespace quorbel
