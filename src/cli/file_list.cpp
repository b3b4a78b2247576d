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
        } else if (hasXmlExtension(it->path().filename().string())) {
            out.push_back({it->path().string(), {}});
        }
    }
    if (error) out.push_back({folder.string(), "não foi possível ler a pasta: " + error.message()});
    for (const fs::path& subfolder : subfolders) walkFolder(subfolder, out);
}

// A folder's entries sorted by path, the folders that could not be listed
// among them.
void collectFolder(const std::string& folder, std::vector<InputFile>& out) {
    std::vector<InputFile> found;
    walkFolder(folder, found);
    if (found.empty()) {
        out.push_back({folder, "nenhum arquivo *.xml na pasta"});
        return;
    }
    std::sort(found.begin(), found.end(),
              [](const InputFile& a, const InputFile& b) { return a.path < b.path; });
    for (InputFile& file : found) out.push_back(std::move(file));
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
