#include "nfe/nfe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nfe/nfe_reader.h"

namespace quorbel {
namespace {

// A positive double with exactly two decimals, the way the platform's
// FormatFloat("0.00") gives it: the value is first taken to 15 significant
// digits, then rounded half away from zero, so 3.105 gives "3.11" even though
// the nearest double lies just below it.
std::string TwoDecimals(double value) {
    if (!std::isfinite(value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", value);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);  // d.dddddddddddddde+XX
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exponent = std::atoi(p + 1);

    // Digits up to the hundredths: the integer digits and two decimals.
    const int kept = exponent + 3;
    std::string hundredths;
    if (kept >= 0) {
        const auto n = static_cast<std::size_t>(kept);
        hundredths = digits.substr(0, std::min(n, digits.size()));
        if (n > digits.size()) hundredths.append(n - digits.size(), '0');
        if (n < digits.size() && digits[n] >= '5') {
            std::size_t i = hundredths.size();
            while (i > 0 && hundredths[i - 1] == '9') hundredths[--i] = '0';
            if (i == 0)
                hundredths.insert(hundredths.begin(), '1');
            else
                ++hundredths[i - 1];
        }
    }
    if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
    std::string whole = hundredths.substr(0, hundredths.size() - 2);
    const auto first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    return whole + "." + hundredths.substr(hundredths.size() - 2);
}

}  // namespace

Text TInfNFe::VersaoStr() const {
    const std::string number = TwoDecimals(Versao());
    return u"versao=\"" + Text(number.begin(), number.end()) + u"\"";
}

TNFe::TNFe() {
    infNFe.SetVersao(0);
    Emit.EnderEmit.xPais = u"BRASIL";
    Dest.EnderDest.xPais = u"BRASIL";
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.cPais = 1058;
}

void TNFe::SetXMLString(const ByteString& AValue) {
    TNFeR reader(*this);
    reader.Leitor().SetArquivo(Widen(AValue));
    reader.LerXml();
}

}  // namespace quorbel
