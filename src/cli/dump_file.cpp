/*
 * Writes a file's --dump object, its documents' JSON taken from a first reading or from a second
 * one. readFileForDump reads once, collecting each document's JSON until the text passes the hold
 * limit; writeFileDump writes the path and any error first, then either the held text or a fresh
 * reading streamed straight to the output.
 */
#include "cli/dump_file.h"

#include <ostream>
#include <string>
#include <string_view>

#include "cli/model_json.h"
#include "loading/notas_fiscais.h"
#include "report/json.h"

namespace quorbel::cli {

namespace {

// Every held document's text starts with this separator, the first one's included.
constexpr std::string_view kBetweenDocuments = ",\n    ";

}  // namespace

FileResult readFileForDump(const InputFile& file, std::size_t holdLimit) {
    FileResult result;
    result.dumpHeld = true;
    readDocuments(
        file, result,
        [&](const NotaFiscal& nota) {
            // Once the text has been let go, later documents are still counted by readDocuments
            // but no longer written.
            if (!result.dumpHeld) return;
            result.dumpedDocuments += kBetweenDocuments;
            ModelJsonWriter(result.dumpedDocuments, 2).writeObject(nota.NFe());
            // Past the limit the text is let go: the file is read again as
            // its object is written, a chunk at a time.
            if (result.dumpedDocuments.size() > holdLimit) {
                result.dumpHeld = false;
                // Swapping with an empty string gives back its capacity, which clear would keep.
                std::string().swap(result.dumpedDocuments);
            }
        },
        true);
    return result;
}

bool writeFileDump(const InputFile& file, const FileResult& reading, std::ostream& out) {
    std::string text = "{\n  \"arquivo\": ";
    appendJsonString(text, reading.arquivo);
    if (reading.failed) {
        text += ",\n  \"erro\": ";
        appendJsonString(text, reading.error);
    }
    text += ",\n  \"documentos\": [";
    bool same = true;
    bool any = false;
    if (reading.dumpHeld) {
        // Each document's text starts with its separator; the first one's
        // opens the list instead.
        const std::string_view held = reading.dumpedDocuments;
        any = !held.empty();
        if (any) {
            text += "\n    ";
            // The header goes out first so that the held text is written from where it lies, not
            // copied.
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
            // The first separator is dropped for the list's opening: ",\n    {A},\n    {B}"
            // becomes "\n    {A},\n    {B}".
            const std::string_view rest = held.substr(kBetweenDocuments.size());
            out.write(rest.data(), static_cast<std::streamsize>(rest.size()));
        }
    } else if (!reading.folderProblem) {
        FileResult again;
        readDocuments(
            file, again,
            [&](const NotaFiscal& nota) {
                text += any ? kBetweenDocuments : "\n    ";
                any = true;
                // With the stream, the header and document text in `text` go to `out` a chunk at a
                // time; whatever is left is written below.
                ModelJsonWriter(text, 2, &out).writeObject(nota.NFe());
            },
            true);
        same = again.failed == reading.failed && again.error == reading.error &&
               again.documents == reading.documents;
    }
    // An empty list closes on its own line: "documentos": [].
    text += any ? "\n  ]\n}" : "]\n}";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return same;
}

}  // namespace quorbel::cli
