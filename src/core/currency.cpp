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

void Currency::AppendTo(std::string& out) const {
    // Most amounts of a model are the zero of a field left out.
    if (m_raw == 0) {
        out += '0';
        return;
    }
    const bool negative = m_raw < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(m_raw + 1)) + 1 : static_cast<std::uint64_t>(m_raw);
    // At most 15 integer digits and 4 decimals, written right to left.
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    std::uint64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        for (; places > 0; --places, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
        *--p = '.';
    }
    std::uint64_t whole = magnitude / kScale;
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) *--p = '-';
    out.append(p, end);
}

std::string Currency::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

}  // namespace quorbel
