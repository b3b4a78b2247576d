#include "run/file_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/file_path.h"
#include "core/text.h"

namespace quorbel::run {

namespace fs = std::filesystem;

bool hasXmlExtension(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'm' &&
           (tail[3] | 0x20) == 'l';
}

namespace {

// The system's text for an error. Windows gives it in its ANSI code page, read
// here as Windows-1252, the code page of Portuguese systems.
std::string systemMessage(const std::error_code& error) {
    const std::string text = error.message();
    return IsValidUtf8(text) ? text : ToUtf8(Widen(text));
}

// The *.xml files in a folder and, depth first, in the folders below it. A
// folder that cannot be listed (no permission, say) becomes an entry with its
// problem and the walk goes on beside it: skipping it quietly would let a run
// pass without having read its files.
void walkFolder(const fs::path& folder, std::vector<InputFile>& out) {
    std::vector<fs::path> subfolders;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // A link to a folder is not followed; a link to a file is read. Any
        // other *.xml entry (a broken or looping link, a FIFO, a device) is
        // kept, so its load reports what it is rather than the run passing
        // over it.
        if (it->is_directory(statusError) && !it->is_symlink(statusError)) {
            subfolders.push_back(it->path());
        } else if (hasXmlExtension(Utf8FromPath(it->path().filename()))) {
            out.push_back({Utf8FromPath(it->path()), {}});
        }
    }
    if (error)
        out.push_back(
            {Utf8FromPath(folder), "não foi possível ler a pasta: " + systemMessage(error)});
    for (const fs::path& subfolder : subfolders) walkFolder(subfolder, out);
}

// Paths in path order. Windows joins the names below a folder with "\\", which
// sorts after letters where "/" sorts before them: it is taken as "/" there,
// so that a folder lists in the same order on both systems.
bool comesBefore(const std::string& a, const std::string& b) {
#if defined(_WIN32)
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x == '\\' ? '/' : x) <
               static_cast<unsigned char>(y == '\\' ? '/' : y);
    });
#else
    return a < b;
#endif
}

// A folder's entries sorted by path, the folders that could not be listed
// among them.
void collectFolder(const std::string& folder, std::vector<InputFile>& out) {
    std::vector<InputFile> found;
    walkFolder(PathFromUtf8(folder), found);
    if (found.empty()) {
        out.push_back({folder, "nenhum arquivo *.xml na pasta"});
        return;
    }
    std::sort(found.begin(), found.end(),
              [](const InputFile& a, const InputFile& b) { return comesBefore(a.path, b.path); });
    for (InputFile& file : found) out.push_back(std::move(file));
}

}  // namespace

std::vector<InputFile> collectInputFiles(const std::vector<std::string>& paths) {
    std::vector<InputFile> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (path == "-") {
            files.emplace_back(path).standardInput = true;
        } else if (fs::is_directory(PathFromUtf8(path), error)) {
            collectFolder(path, files);
        } else {
            files.push_back({path, {}});
        }
    }
    return files;
}

}  // namespace quorbel::run
