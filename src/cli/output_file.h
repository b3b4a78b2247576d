// A report file that is complete or absent: written under a temporary name
// beside it, then renamed over it once every byte is on disk.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace quorbel::cli {

class OutputFile {
public:
    // Opens a temporary file in the folder of `path` (UTF-8); `error()` says
    // why when it could not.
    explicit OutputFile(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return m_stream.is_open(); }
    std::ostream& stream() { return m_stream; }

    // Closes the temporary file and renames it to the path asked for; false
    // with `error()` set when a write, the close or the rename failed, and
    // then no file is left (an earlier file of that name stays as it was).
    bool commit();

    const std::string& error() const { return m_error; }

private:
    void discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::ofstream m_stream;
    std::string m_error;
    bool m_committed = false;
};

}  // namespace quorbel::cli
