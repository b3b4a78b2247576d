// Text at the Windows API: UTF-16 there, UTF-8 or the engine's text inside.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace quorbel::win {

std::wstring Wide(std::string_view utf8);
std::wstring Wide(TextView text);
std::string Utf8(std::wstring_view wide);

}  // namespace quorbel::win
