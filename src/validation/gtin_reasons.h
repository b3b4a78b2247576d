// Why a barcode is listed, in plain Portuguese, for the person who must mend
// it: one set of reasons that the EAN-13 rule and the authorisation's rules
// both give.
#pragma once

#include <string>

#include "core/text.h"

namespace quorbel {

// "sem gtin", "SEM  GTIN", "SEM-GTIN", " SEM GTIN"... anything that reads as
// the placeholder once letter case and the blanks, spaces of any kind,
// hyphens, underscores and dots between and around the two words are set
// aside, but is not it.
bool IsMisspeltSemGtin(TextView code);

// What keeps a code from the schema's pattern for cEAN and cEANTrib (the
// code does not match it): "11 dígitos (esperados 8, 12, 13 ou 14)",
// "espaço no fim", "caracteres que não são dígitos: \"A\" e \"-\"", "só com
// espaço", "\"SEM GTIN\" escrito de outra forma (letras minúsculas): ...", or
// "SEM GTIN" in a document before 4.00.
std::string PatternFault(TextView code, bool versao4);

// A GTIN shape whose check digit is wrong: "dígito verificador 4, o correto é 3".
std::string CheckDigitFault(TextView code);

// Why a filled cEAN is not a valid EAN-13: "SEM GTIN", its characters, its
// number of digits (naming a valid GTIN-8, -12 or -14), or its check digit.
std::string Ean13Fault(TextView code);

// "prefixo GS1 140 fora da tabela publicada".
std::string UnknownPrefixFault(int prefix);

// "prefixo GS1 de uso especial 200 (circulação restrita)".
std::string SpecialPrefixFault(int prefix, const std::string& nome);

}  // namespace quorbel
