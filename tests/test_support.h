// Helpers shared by the engine tests.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace quorbel::test {

// Texts are compared as UTF-8 so failures print readably.
inline std::string U8(quorbel::TextView text) { return quorbel::ToUtf8(text); }

// Text from a UTF-8 literal.
inline quorbel::Text W(std::string_view utf8) { return quorbel::FromUtf8(utf8); }

// Path of a fixture under tests/data.
inline std::string DataPath(std::string_view name) {
    return std::string(QUORBEL_TEST_DATA) + "/" + std::string(name);
}

}  // namespace quorbel::test
