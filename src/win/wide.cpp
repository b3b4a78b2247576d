#include "win/wide.h"

namespace quorbel::win {

// wchar_t is UTF-16 on Windows, as the engine's text is.
std::wstring Wide(TextView text) { return std::wstring(text.begin(), text.end()); }

std::wstring Wide(std::string_view utf8) { return Wide(FromUtf8(utf8)); }

std::string Utf8(std::wstring_view wide) { return ToUtf8(Text(wide.begin(), wide.end())); }

}  // namespace quorbel::win
