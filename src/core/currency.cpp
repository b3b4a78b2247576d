#include "core/currency.h"

#include <cmath>

#include "core/errors.h"

namespace quorbel {

Currency Currency::FromDouble(double value) {
    // The engine never changes the floating-point rounding mode, so nearbyint
    // rounds to nearest with ties to even.
    const double scaled = std::nearbyint(value * static_cast<double>(kScale));
    // A field such as 1e30 does not fit: fail the load rather than store garbage
    // (converting it to int64 would be undefined). NaN fails both tests too.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(scaled >= -kLimit && scaled < kLimit)) throw InvalidFloatOperationError();
    return FromRaw(static_cast<std::int64_t>(scaled));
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
