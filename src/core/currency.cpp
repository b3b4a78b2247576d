#include "core/currency.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

char* Currency::WriteNonZeroTo(char* out) const {
    if (m_raw < 0) *out++ = '-';
    const std::uint64_t magnitude = m_raw < 0 ? static_cast<std::uint64_t>(-(m_raw + 1)) + 1
                                              : static_cast<std::uint64_t>(m_raw);
    // At most 15 integer digits.
    out = std::to_chars(out, out + 15, magnitude / kScale).ptr;
    const auto fraction = static_cast<unsigned>(magnitude % kScale);
    if (fraction == 0) return out;
    // The four decimals written as two pairs of digits, then the trailing
    // zeros dropped.
    static constexpr char kPairs[] =
        "0001020304050607080910111213141516171819"
        "2021222324252627282930313233343536373839"
        "4041424344454647484950515253545556575859"
        "6061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    *out++ = '.';
    std::memcpy(out, kPairs + 2 * (fraction / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (fraction % 100), 2);
    const int places = fraction % 10 != 0     ? 4
                       : fraction % 100 != 0  ? 3
                       : fraction % 1000 != 0 ? 2
                                              : 1;
    return out + places;
}

void Currency::AppendTo(std::string& out) const {
    char buffer[kLongestText];
    out.append(buffer, WriteTo(buffer));
}

std::string Currency::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

}  // namespace quorbel
