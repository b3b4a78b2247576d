// Conversions of text to numbers as the run-time library does them, with its
// error messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/text.h"

namespace quorbel {

// A 32-bit whole number: blanks before it, an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x" or "0x" (either case). Nothing
// may follow. Empty text and values outside int32 fail.
std::optional<std::int32_t> TryStrToInt(TextView text);

// As TryStrToInt; raises "'%s' is not a valid integer value" with the text.
std::int32_t StrToInt(TextView text);

// Decimal only: blanks before it, an optional sign, digits; no hexadecimal
// prefixes. Empty when the text does not read so.
std::optional<std::int32_t> TryStrToIntDecimal(TextView text);

// Decimal only (no hexadecimal prefixes); same error. Date and time pieces
// are read this way.
std::int32_t StrToIntDecimal(TextView text);

// Shortest decimal text that reads back as the same double, with "." as the
// separator and no exponent from 0.0001 up to 1E15 ("1", "100000", "0.0001");
// outside that range "1E15", "2.5E-5".
Text FloatToText(double value);

// A double with exactly two decimals, as the platform's "0.00" format gives
// it: taken to 15 significant digits, then rounded half away from zero, so
// 3.105 gives "3.11" although the nearest double lies just below it.
std::string FormatTwoDecimals(double value);

}  // namespace quorbel
