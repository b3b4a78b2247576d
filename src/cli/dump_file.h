// --dump: a file's object written while its documents are read.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/check_file.h"
#include "run/file_list.h"

namespace quorbel::cli {

// Appends one document's entry of "documentos" to `text`.
void appendDocumentDump(std::string& text, const NotaFiscal& nota);

// Writes the --dump object of `file` on `out`, without a line break after it:
// its path, "erro" when it failed, and "documentos", the one that failed
// included as far as it was read. `reading` is the file's reading (checkFile
// with --dump), which tells whether it fails, and holds the documents' text
// when it was small enough. Otherwise the error comes before the documents,
// so they are read here a second time, each written and let go before the
// next is read, a chunk of text at a time: the memory is that of the file
// and one model, however large the dump. False when this reading ended
// otherwise than the first: the file changed in between.
bool writeFileDump(const InputFile& file, const FileResult& reading, std::ostream& out);

}  // namespace quorbel::cli
