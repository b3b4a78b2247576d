#include "report/json.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

}  // namespace
}  // namespace quorbel::report
