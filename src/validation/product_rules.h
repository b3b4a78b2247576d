// What the window and quorbel-check list for a product, and how they show it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/text.h"

namespace quorbel {

// A product is listed when its barcode (cEAN) is filled and is not a valid
// EAN-13; an empty barcode is no barcode and is not listed.
bool IsInvalidBarcode(TextView cEAN);

// The number a product code (cProd) is shown as when it reads as a decimal
// 32-bit whole number (" 42" and "00123" show 42 and 123); nothing for any
// other code, shown as its text. Any text of 1 to 60 characters is a valid
// product code, and hexadecimal forms ("X100", "$1F") are codes, not numbers.
std::optional<std::int32_t> ProductCodeNumber(TextView cProd);

}  // namespace quorbel
