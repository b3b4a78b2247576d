// The C-library reading and writing of doubles, used where the C++ library
// has no to_chars for double, held against the C++ library's own.
#include "core/double_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorbel {
namespace {

// A value-initialized chars_format is zero, which is none of the named formats, so Written takes
// it as the cue to call the overload without a format, the shortest form that reads back.
constexpr std::chars_format kPlain{};

// Both writers get the same buffer and the same call shape, and only the text up to the returned
// end is kept. 400 chars leave room for the fixed form of the tiniest subnormals, which run past
// 320 characters.
std::string Written(double value, std::chars_format format, bool portableOne) {
    char buffer[400];
    std::to_chars_result result{};
    if (format == kPlain) {
        result = portableOne ? portable::DoubleToChars(buffer, buffer + sizeof buffer, value)
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
    } else {
        result = portableOne
                     ? portable::DoubleToChars(buffer, buffer + sizeof buffer, value, format)
                     : std::to_chars(buffer, buffer + sizeof buffer, value, format);
    }
    // A failure becomes the text "error", so one side failing while the other succeeds shows up as
    // a difference, and both failing counts as agreement.
    if (result.ec != std::errc()) return "error";
    return std::string(buffer, result.ptr);
}

// The edge cases are zeros of both signs, values with exactly representable halves, the thresholds
// where the shortest form switches to an exponent, integers past 2^53, the extreme normal and
// subnormal values, and infinities and NaN.
std::vector<double> Landmarks() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.5,
                                  0.1,
                                  0.3,
                                  100000.0,
                                  123456789.125,
                                  1e15,
                                  1e16,
                                  1e21,
                                  1e22,
                                  1e23,
                                  9007199254740993.0,
                                  1234567890123456789.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  0.0001,
                                  0.00001,
                                  3.105,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Next to a power of two the doubles below lie closer than those above,
    // where the nearest digits of a length may not read back while others do.
    for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
    // The 61 powers of ten from 1e-30 to 1e30 are whatever pow returns. Exactness does not matter
    // here, since both writers see the same double.
    for (int e = -30; e <= 30; ++e) values.push_back(std::pow(10.0, e));
    return values;
}

TEST(DoubleChars, WritesWhatTheLibraryWrites) {
    std::vector<double> values = Landmarks();
    // A fixed seed makes every run test the same values, and a failure prints the bits, so a
    // failing value can be rebuilt.
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 30000; ++i) {
        // Random 64-bit patterns reach every exponent, subnormals and infinities included. Random
        // NaNs, with their many sign and payload patterns, are left out; the one quiet NaN among
        // the landmarks stays.
        const double value = std::bit_cast<double>(random());
        if (!std::isnan(value)) values.push_back(value);
    }
    // Money and quantities as invoices write them.
    for (int i = 0; i < 10000; ++i)
        values.push_back(static_cast<double>(random() % 100000000) / 100.0);
    // Each value is tried in all three formats, and each format keeps its own count.
    for (const std::chars_format format :
         {kPlain, std::chars_format::fixed, std::chars_format::scientific}) {
        int differ = 0;
        for (const double value : values) {
            const std::string expected = Written(value, format, false);
            const std::string got = Written(value, format, true);
            // Every difference is counted, but only the first ten of a format are reported, so the
            // output stays short.
            if (got != expected && ++differ <= 10) {
                ADD_FAILURE() << "format " << static_cast<int>(format) << ", bits "
                              << std::bit_cast<std::uint64_t>(value) << ": " << got
                              << " instead of " << expected;
            }
        }
        EXPECT_EQ(differ, 0) << "format " << static_cast<int>(format);
    }
}

// 1234.5 needs six characters and the buffer holds three, so the writer must report
// value_too_large rather than write a partial text.
TEST(DoubleChars, TooSmallABufferIsRefused) {
    char buffer[3];
    EXPECT_EQ(portable::DoubleToChars(buffer, buffer + sizeof buffer, 1234.5).ec,
              std::errc::value_too_large);
}

TEST(DoubleChars, ReadsWhatTheLibraryReads) {
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "1.5",
        "-2.25",
        ".5",
        "5.",
        ".",
        "-",
        "",
        "+1",
        " 1",
        "1e5",
        "1E-5",
        "1e",
        "1e+",
        "12abc",
        "0x1A",
        "-0x1",
        "inf",
        "-INF",
        "infinity",
        "nan",
        "NaN(1)",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2e-310",
        "0.1000000000000000055511151231257827",
        "179769313486231570000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000",
        "1234.5678",
        "00012.5000",
        "9007199254740993"};
    for (const std::string& text : texts) {
        double expected = 42;
        double got = 42;
        // The standard reader, in its default general format, takes no leading '+', no blanks and
        // no "0x" prefix. So "0x1A" reads just "0" and stops at 'x', and "12abc" stops after two
        // characters. The portable reader must match it in both the error and the stopping point.
        const auto e = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto g = portable::DoubleFromChars(text.data(), text.data() + text.size(), got);
        // The error codes are compared as ints so that a mismatch prints as numbers.
        EXPECT_EQ(static_cast<int>(g.ec), static_cast<int>(e.ec)) << '"' << text << '"';
        EXPECT_EQ(g.ptr - text.data(), e.ptr - text.data()) << '"' << text << '"';
        // Values are compared only when reading succeeded, and bit for bit, so 0 and -0 count as
        // different. NaNs are skipped, since their payload bits need not agree.
        if (e.ec == std::errc() && !std::isnan(expected)) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace quorbel
