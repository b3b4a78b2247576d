#include "core/currency.h"

#include <cmath>

namespace quorbel {

Currency Currency::FromDouble(double value) {
    // The engine never changes the floating-point rounding mode, so nearbyint
    // rounds to nearest with ties to even.
    return FromRaw(static_cast<std::int64_t>(std::nearbyint(value * static_cast<double>(kScale))));
}

std::string Currency::ToString() const {
    const bool negative = m_raw < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(m_raw + 1)) + 1 : static_cast<std::uint64_t>(m_raw);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / kScale);
    std::uint64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out;
}

}  // namespace quorbel
