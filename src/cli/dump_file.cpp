#include "cli/dump_file.h"

#include <ostream>
#include <string>

#include "report/json.h"
#include "cli/model_json.h"
#include "loading/notas_fiscais.h"

namespace quorbel::cli {

bool writeFileDump(const InputFile& file, const FileResult& reading, std::ostream& out) {
    std::string text = "{\n  \"arquivo\": ";
    appendJsonString(text, reading.arquivo);
    if (reading.failed) {
        text += ",\n  \"erro\": ";
        appendJsonString(text, reading.error);
    }
    text += ",\n  \"documentos\": [";
    bool same = true;
    std::size_t written = 0;
    if (!reading.folderProblem) {
        FileResult again;
        readDocuments(
            file, again,
            [&](const NotaFiscal& nota) {
                text += written++ == 0 ? "\n    " : ",\n    ";
                ModelJsonWriter(text, 2, &out).writeObject(nota.NFe());
            },
            true);
        same = again.failed == reading.failed && again.error == reading.error &&
               again.documents == reading.documents;
    }
    text += written == 0 ? "]\n}" : "\n  ]\n}";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return same;
}

}  // namespace quorbel::cli
