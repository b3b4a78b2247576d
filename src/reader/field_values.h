// Turning the raw text of an NF-e field into values: XML escapes, digits,
// decimal numbers written with either separator, and forward searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/ascii.h"
#include "core/text.h"

namespace quorbel {

// Reverts &amp; &lt; &gt; &quot; &#39; in that order (so "&amp;lt;" gives "<"),
// then hexadecimal "&#x..;" and decimal "&#..;" character references, and
// trims. A hexadecimal reference that is not a valid character raises
// EConvertError; a decimal one that is not is left as written.
Text ReverterFiltroTextoXML(TextView aTexto);

// ReverterFiltroTextoXML(aTexto) when it is a piece of aTexto, as it is for a
// text that holds no "&": the text trimmed, to be copied once where it goes.
// Empty when there may be escapes or references to revert.
inline std::optional<TextView> RevertedWithoutEscapes(TextView aTexto) {
    // Every escape and reference begins with "&", which is no blank: the
    // trimmed text holds one exactly when the text does.
    const TextView trimmed = TrimView(aTexto);
    if (FindChar(trimmed, u'&') != TextView::npos) return std::nullopt;
    return trimmed;
}

// Hexadecimal character references: from "&#x" to the first ";" after it (to
// the end of the text without one), the digits between read as one code;
// every copy of the first reference is replaced, then the text is searched
// again from its start, since a decoded "&" may open a new reference. Digits
// that are no character raise as HexToAscii does. Time linear in the text
// for references written "&#x" + digits + ";".
Text DecodeHexReferences(Text text);

// The ASCII digits of `s`, in order; signs and separators are dropped.
Text SomenteNumeros(TextView s);

// The whole number that the ASCII digits of `s` make, read in order as
// SomenteNumeros keeps them ("-5" gives 5, "1.000" 1000); 0 when there is no
// digit or the number passes the largest int32.
std::int32_t ValueOfDigits(TextView s);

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

// The exact shortcut ReadDecimal takes: for a sign, at most 19 digits and at
// most one "." or "," (no blanks, no exponent) whose digits make a whole
// number of at most 2^53, true with the value, which is that number divided
// by a power of ten, both doubles exactly: one division, correctly rounded,
// gives what from_chars gives ("-0" gives -0.0). False, and `value`
// untouched, for any other text.
bool ReadPlainDecimal(TextView text, double& value);

// ReadDecimal without the shortcut: every number goes through from_chars.
DecimalRead ReadDecimalByChars(TextView NumString, double& value);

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
