// --dump: a file's object written while its documents are read.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "cli/check_file.h"
#include "run/file_list.h"

namespace quorbel::cli {

// Reads `file` for --dump: whether it fails, which its dump says before its
// documents, and their JSON, kept in the result while it stays within
// `holdLimit` bytes; a larger text is let go, and writeFileDump reads the
// file again.
inline constexpr std::size_t kDumpHoldLimit = 32u << 20;
FileResult readFileForDump(const InputFile& file, std::size_t holdLimit = kDumpHoldLimit);

// Writes the --dump object of `file` on `out`, without a line break after it:
// its path, "erro" when it failed, and "documentos", the one that failed
// included as far as it was read. `reading` is the file's readFileForDump,
// which tells whether it fails, and holds the documents' text when it was
// small enough. Otherwise the error comes before the
// documents, so they are read here a second time, each written and let go before the next is read,
// a chunk of text at a time: the memory is that of the file and one model, however large the dump.
// False when this reading ended otherwise than the first: the file changed in between.
bool writeFileDump(const InputFile& file, const FileResult& reading, std::ostream& out);

}  // namespace quorbel::cli
