// Turning the raw text of an NF-e field into values: XML escapes, digits,
// decimal numbers written with either separator, and forward searches.
#pragma once

#include <cstddef>

#include "core/text.h"

namespace quorbel {

// Reverts &amp; &lt; &gt; &quot; &#39; in that order (so "&amp;lt;" gives "<"),
// then hexadecimal "&#x..;" and decimal "&#..;" character references, and
// trims. A hexadecimal reference that is not a valid character raises
// EConvertError; a decimal one that is not is left as written.
Text ReverterFiltroTextoXML(TextView aTexto);

// Hexadecimal character references: from "&#x" to the first ";" after it (to
// the end of the text without one), the digits between read as one code;
// every copy of the first reference is replaced, then the text is searched
// again from its start, since a decoded "&" may open a new reference. Digits
// that are no character raise as HexToAscii does. Time linear in the text
// for references written "&#x" + digits + ";".
Text DecodeHexReferences(Text text);

// The ASCII digits of `s`, in order; signs and separators are dropped.
Text SomenteNumeros(TextView s);

// Same as SomenteNumeros (the reading frame's name for it).
Text OnlyNumber(TextView AValue);

// True only for the empty text; blanks are not empty.
bool EstaVazio(TextView AValue);

// A decimal number after trimming, "." and "," both taken as the decimal
// separator, optional sign and exponent; no thousands separator. Raises
// "'%s' is not a valid floating point value" with the text as normalised.
double StringToFloat(TextView NumString);

// How a text reads as StringToFloat reads it: a number (stored in `value`),
// no number, or a number beyond the largest double ("1e400"); `value` is 0
// unless a number.
enum class DecimalRead : unsigned char { Number, NotANumber, TooLarge };
DecimalRead ReadDecimal(TextView NumString, double& value);

// True for a number written as StringToFloat reads it whose value lies
// beyond the largest double ("1e400"); StringToFloat raises on it.
bool ExceedsDouble(TextView NumString);

// As StringToFloat, but DefaultValue for empty or unparsable text.
double StringToFloatDef(TextView NumString, double DefaultValue);

// 1-based position of SubStr in S at or after Offset (0 is taken as 1);
// 0 when absent or when SubStr is empty.
std::size_t RetornarPosEx(TextView SubStr, TextView S, std::size_t Offset = 1);

// The one character whose code the hexadecimal digits give (a surrogate pair
// above FFFF); empty digits give empty text. Digits that are not hexadecimal,
// a surrogate code or a code above 10FFFF raise
// "'$<digits>' is not a valid integer value".
Text HexToAscii(TextView Texto);

}  // namespace quorbel
