#include "core/file_path.h"

#include "core/text.h"

namespace quorbel {

#if defined(_WIN32)

// Windows names are UTF-16. Going through the engine's own conversions keeps
// malformed UTF-8 and lone surrogates from throwing: they become U+FFFD.
std::filesystem::path PathFromUtf8(const std::string& name) {
    const Text wide = FromUtf8(name);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    return ToUtf8(Text(wide.begin(), wide.end()));
}

#else

std::filesystem::path PathFromUtf8(const std::string& name) { return std::filesystem::path(name); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.native(); }

#endif

}  // namespace quorbel
