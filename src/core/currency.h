// Money and quantities of the NF-e model: a 64-bit fixed point with four
// decimals, never a bare double.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorbel {

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;

    // A real rounded to four decimals, to nearest, ties to even; a value
    // beyond the range (about 9.2e14) raises "Invalid floating point operation".
    static Currency FromDouble(double value);
    static constexpr Currency FromRaw(std::int64_t raw) {
        Currency c;
        c.m_raw = raw;
        return c;
    }

    constexpr std::int64_t Raw() const { return m_raw; }
    double ToDouble() const { return static_cast<double>(m_raw) / kScale; }

    // Plain decimal text with "." and no trailing zeros ("12.5", "3", "-0.0001").
    std::string ToString() const;
    // The same text appended to `out`.
    void AppendTo(std::string& out) const;
    // The same text written at `out`, which has room for kLongestText bytes;
    // returns the end of what was written.
    static constexpr std::size_t kLongestText = 21;  // "-922337203685477.5808"
    char* WriteTo(char* out) const {
        // Most amounts of a model are the zero of a field left out.
        if (m_raw == 0) {
            *out = '0';
            return out + 1;
        }
        return WriteNonZeroTo(out);
    }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    char* WriteNonZeroTo(char* out) const;

    std::int64_t m_raw = 0;
};

}  // namespace quorbel
