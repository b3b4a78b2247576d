#include "report/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "core/double_chars.h"

namespace quorbel::report {
namespace {

// Escapes wherever they fall in the eight-byte blocks the scan reads at once,
// next to bytes above 0x7F that must pass as they are.
TEST(JsonString, EscapesOnlyWhatJsonRequires) {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"7891000100103", R"("7891000100103")"},
        {"PRODUTO \"A\"", R"("PRODUTO \"A\"")"},
        {"C:\\notas\\a.xml", R"("C:\\notas\\a.xml")"},
        {"linha\nlinha\r\tfim", R"("linha\nlinha\r\tfim")"},
        {std::string("\x01\x1f\x7f ", 4), "\"\\u0001\\u001f\x7f \""},
        {"abcdefg\"", R"("abcdefg\"")"},
        {"abcdefgh\\", R"("abcdefgh\\")"},
        {"a\xc3\xa7\xc3\xa3o \xe2\x80\x9c"
         "cEAN\xe2\x80\x9d",
         "\"a\xc3\xa7\xc3\xa3o \xe2\x80\x9c"
         "cEAN\xe2\x80\x9d\""},
        {std::string(15, 'x') + '\x1f' + std::string(9, '\xff'),
         "\"" + std::string(15, 'x') + "\\u001f" + std::string(9, '\xff') + "\""},
    };
    for (const auto& [text, json] : cases) {
        std::string out = "[";
        appendJsonString(out, text);
        EXPECT_EQ(out, "[" + json) << text;
    }
}

// Reals as to_chars writes them, the shortest digits that read back, in the
// shorter of the fixed and the scientific form; null for what JSON cannot hold.
TEST(JsonNumber, ShortestDigitsInTheShorterForm) {
    const std::pair<double, std::string> cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1, "1"},
        {-1, "-1"},
        {6.22, "6.22"},
        {-6.22, "-6.22"},
        {12.5, "12.5"},
        {0.1, "0.1"},
        {0.005, "0.005"},
        {0.0001, "1e-04"},
        {10, "10"},
        {1000, "1000"},
        {120000, "120000"},
        {1e5, "1e+05"},
        {1e6, "1e+06"},
        {1.1e8, "1.1e+08"},
        {5e8, "5e+08"},
        {1e9, "1e+09"},
        {1.0001, "1.0001"},
        {2.675, "2.675"},
        {4.35, "4.35"},
        {100000000.5, "100000000.5"},
        {123456789.1234, "123456789.1234"},
        {999999999.9999, "999999999.9999"},
        {33.333333333333336, "33.333333333333336"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        std::string out = "x";
        appendJsonNumber(out, value);
        EXPECT_EQ(out, "x" + text);
    }
}

// Decimals of every size and up to six places, and their neighbouring
// doubles, against the library's own shortest form.
TEST(JsonNumber, AgreesWithToCharsAroundShortDecimals) {
    std::mt19937_64 random(20240615);
    for (int i = 0; i < 100000; ++i) {
        const double scale = std::pow(10.0, static_cast<double>(random() % 7));
        const double size = std::pow(10.0, static_cast<double>(random() % 11));
        const auto limit = static_cast<std::uint64_t>(1.2 * size * scale) + 1;
        double value = static_cast<double>(random() % limit) / scale;
        if (random() % 2 != 0) value = -value;
        for (const double near : {value, std::nextafter(value, 0.0), std::nextafter(value, 2e10)}) {
            char expected[64];
            const auto end = DoubleToChars(expected, expected + sizeof expected, near).ptr;
            std::string out;
            appendJsonNumber(out, near);
            ASSERT_EQ(out, std::string(expected, end)) << near;
        }
    }
}

}  // namespace
}  // namespace quorbel::report
