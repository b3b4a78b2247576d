// File names as the engine and the checker carry them: UTF-8 byte strings.
#pragma once

#include <filesystem>
#include <string>

namespace quorbel {

// The file system path of a UTF-8 name. On POSIX the bytes are the name, even
// when they are not UTF-8; on Windows the name is turned into UTF-16, so that
// accented names open whatever the system's code page.
std::filesystem::path PathFromUtf8(const std::string& name);

// The UTF-8 name of a path: the inverse of PathFromUtf8. On Windows a name
// that is not valid UTF-16 has its broken parts replaced by U+FFFD.
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace quorbel
