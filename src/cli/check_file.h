// One file through the engine: loaded as the window loads it, then checked
// or dumped.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "report/row.h"
#include "run/file_list.h"

namespace quorbel {
class NotaFiscal;
}

namespace quorbel::cli {

using report::Row;
using report::RowKind;
using report::Summary;
using run::collectInputFiles;
using run::InputFile;

struct FileResult {
    // The path as printed (UTF-8; other bytes read as Windows-1252).
    std::string arquivo;
    // The file could not be read or held no document; `error` says why.
    bool failed = false;
    // The entry stands for a folder that could not be listed or held no *.xml file.
    bool folderProblem = false;
    std::string error;
    // With --dump the document that failed counts too: it is dumped as far
    // as it was read.
    std::size_t documents = 0;
    std::size_t items = 0;
    std::vector<Row> rows;
    // With --dump, the documents' JSON as the file's reading wrote them,
    // while that text stays small enough to hold (see readFileForDump).
    bool dumpHeld = false;
    std::string dumpedDocuments;
};

// Loads one file in a component of its own, so files can be read on several
// threads at once, and applies the rules of `options` (--dump reads files
// with readFileForDump instead).
FileResult checkFile(const InputFile& file, const Options& options);

// Reads the documents of `file` one at a time, each handed to `visit` and let
// go before the next is read, so a file of many documents needs the room of
// its bytes and of one model, not of every model; sets what `result` says of
// the file (arquivo, failed, folderProblem, error, documents). With
// `visitFailed` the document that failed is handed over too, as far as it was
// read.
void readDocuments(const InputFile& file, FileResult& result,
                   const std::function<void(const NotaFiscal&)>& visit, bool visitFailed);

// The row of a file that could not be read: the report lists every file of
// the run.
Row failedFileRow(const FileResult& result);

// Counts the file in `summary`: read or failed, its documents, items, and
// its rows (a warning apart from what fails the run).
void addToSummary(Summary& summary, const FileResult& result);

// The message for a file that failed: "Arquivo NFe Inválido" and the reason.
std::string failureMessage(const FileResult& result);

}  // namespace quorbel::cli
