// Doubles to text and back, locale-free, as std::to_chars and std::from_chars
// give them. Where the C++ library lacks them for double (the libc++ of
// emscripten), the same results are found with the C library: the shortest
// digits that read back to the same double, written in the same forms.
#pragma once

#include <charconv>
#include <version>

namespace quorbel {

// Always compiled, so the native tests can hold them against the library's.
namespace portable {
// std::to_chars(first, last, value): the shortest of the fixed and the
// scientific form of the shortest digits (fixed on a tie).
std::to_chars_result DoubleToChars(char* first, char* last, double value);
// std::to_chars(first, last, value, format) for fixed, scientific or general.
std::to_chars_result DoubleToChars(char* first, char* last, double value, std::chars_format format);
// std::from_chars(first, last, value) with the general format: an optional
// "-", digits with an optional point and exponent, "inf", "infinity", "nan";
// no blank, "+" or hexadecimal. Out of range only when the result would be
// infinite or zero.
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);
}  // namespace portable

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result DoubleToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result DoubleToChars(char* first, char* last, double value,
                                          std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
inline std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
using portable::DoubleFromChars;
using portable::DoubleToChars;
#endif

}  // namespace quorbel
