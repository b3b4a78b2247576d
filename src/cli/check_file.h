// One file through the engine: loaded as the window loads it, then checked
// or dumped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/file_list.h"
#include "cli/options.h"
#include "cli/report.h"

namespace quorbel::cli {

struct FileResult {
    // The path as printed (UTF-8; other bytes read as Windows-1252).
    std::string arquivo;
    // The file could not be read or held no document; `error` says why.
    bool failed = false;
    // The entry stands for a folder that could not be listed or held no *.xml file.
    bool folderProblem = false;
    std::string error;
    std::size_t documents = 0;
    std::size_t items = 0;
    std::vector<Row> rows;
    // With --dump: the file's JSON object, what was read up to an error included.
    std::string dump;
};

// Loads one file in a component of its own, so files can be read on several
// threads at once, and applies the rules, or the dump, of `options`.
FileResult checkFile(const InputFile& file, const Options& options);

// The message for a file that failed: "Arquivo NFe Inválido" and the reason.
std::string failureMessage(const FileResult& result);

}  // namespace quorbel::cli
