#include "cli/file_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quorbel::cli {

namespace fs = std::filesystem;

bool hasXmlExtension(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'x' && (tail[2] | 0x20) == 'm' &&
           (tail[3] | 0x20) == 'l';
}

namespace {

// The *.xml files under a folder, sorted; an error of the listing comes
// first, then the files found before it.
void collectFolder(const std::string& folder, std::vector<InputFile>& out) {
    std::vector<std::string> found;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    const fs::recursive_directory_iterator end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!it->is_regular_file(statusError)) continue;
        const fs::path& path = it->path();
        if (hasXmlExtension(path.filename().string())) found.push_back(path.string());
    }
    std::sort(found.begin(), found.end());
    if (error) {
        out.push_back({folder, "não foi possível ler a pasta: " + error.message()});
    } else if (found.empty()) {
        out.push_back({folder, "nenhum arquivo *.xml na pasta"});
    }
    for (std::string& path : found) out.push_back({std::move(path), {}});
}

}  // namespace

std::vector<InputFile> collectInputFiles(const std::vector<std::string>& paths) {
    std::vector<InputFile> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            collectFolder(path, files);
        } else {
            files.push_back({path, {}});
        }
    }
    return files;
}

}  // namespace quorbel::cli
