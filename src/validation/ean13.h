// The EAN-13 barcode check applied to every product's GTIN (cEAN).
#pragma once

#include "core/text.h"

namespace quorbel {

// True only for a text of exactly 13 characters (untrimmed) whose 13th
// character is the check digit of its first 12; any other length is invalid.
bool EAN13Valido(TextView CodEAN13);

// Check digit ("0".."9") of the first 12 characters of the trimmed code,
// zero-padded in front when shorter; empty when those are not all digits.
Text EAN13_DV(TextView CodEAN13);

// GS1 check digit (0..9) of a run of ASCII digits, the caller having checked
// them: weights 3 and 1 alternate from the rightmost digit, so a zero in
// front changes nothing.
int GtinCheckDigit(TextView digits);

// Exactly nLen characters: Caracter repeated in front of a shorter text, a
// longer one cut to its first nLen (none for nLen <= 0).
Text PadLeft(TextView AString, int nLen, char16_t Caracter);

// True for a non-empty text of ASCII digits only (other scripts' digits fail).
bool StrIsNumber(TextView S);

}  // namespace quorbel
