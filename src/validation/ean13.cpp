#include "validation/ean13.h"

#include <cstddef>

#include "core/ascii.h"

namespace quorbel {

bool EAN13Valido(TextView CodEAN13) {
    if (CodEAN13.size() != 13) return false;
    // Without a blank at either end, trimming and padding leave the first
    // twelve characters as they are: the code is checked in place.
    if (!IsBlank(CodEAN13.front()) && !IsBlank(CodEAN13.back())) {
        const TextView first = CodEAN13.substr(0, 12);
        return StrIsNumber(first) && CodEAN13[12] == u'0' + GtinCheckDigit(first);
    }
    const Text digit = EAN13_DV(CodEAN13);
    // An empty check digit equals no character, so a non-digit prefix fails.
    return digit.size() == 1 && CodEAN13[12] == digit[0];
}

Text EAN13_DV(TextView CodEAN13) {
    const Text code = PadLeft(Trim(CodEAN13), 12, u'0');
    if (!StrIsNumber(code)) return Text();
    return Text(1, static_cast<char16_t>(u'0' + GtinCheckDigit(code)));
}

int GtinCheckDigit(TextView digits) {
    int sum = 0;
    int weight = 3;
    for (std::size_t i = digits.size(); i-- > 0;) {
        sum += (digits[i] - u'0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

Text PadLeft(TextView AString, int nLen, char16_t Caracter) {
    if (nLen <= 0) return Text();
    const auto length = static_cast<std::size_t>(nLen);
    if (AString.size() < length) return Text(length - AString.size(), Caracter) + Text(AString);
    return Text(AString.substr(0, length));
}

bool StrIsNumber(TextView S) {
    if (S.empty()) return false;
    for (const char16_t c : S)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace quorbel
