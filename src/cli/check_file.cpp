/*
 * Reads each input file's documents one at a time through a loading component of its own, hands
 * each to a visitor, and records in a FileResult whether the file failed, why, and how many
 * documents and items it gave. checkFile's visitor appends every item's finding rows; a failed
 * file then has its counts and rows cleared so that only its failure stands. addToSummary,
 * failedFileRow and failureMessage turn a finished result into totals, a report row and a message.
 */
#include "cli/check_file.h"

#include <exception>

#include "core/strconv.h"
#include "loading/componente_nfe.h"
#include "report/findings.h"

namespace quorbel::cli {

namespace {

std::string printablePath(const std::string& path) {
    // A path that is already valid UTF-8 is kept as it stands; any other is passed through Widen
    // and back through ToUtf8.
    return IsValidUtf8(path) ? path : ToUtf8(Widen(path));
}

// Every finding of a document, item after item.
void checkDocument(const std::string& arquivo, const NotaFiscal& nota, RuleSet rules,
                   FileResult& result) {
    report::DocumentFindings findings(arquivo, nota, rules);
    const std::size_t count = findings.ItemCount();
    for (std::size_t j = 0; j < count; ++j) {
        // An item is counted even when AppendItem adds no row for it.
        ++result.items;
        findings.AppendItem(j, result.rows);
    }
}

}  // namespace

void readDocuments(const InputFile& file, FileResult& result,
                   const std::function<void(const NotaFiscal&)>& visit, bool visitFailed) {
    result.arquivo = printablePath(file.path);
    if (!file.folderProblem.empty()) {
        result.failed = true;
        result.folderProblem = true;
        result.error = file.folderProblem;
        return;
    }
    TComponenteNFe componente;
    TNotasFiscais& notas = componente.NotasFiscais();
    // Only a visit that returns is counted; one that throws leaves the count as it was.
    std::size_t visited = 0;
    try {
        const auto visitOne = [&](const NotaFiscal& nota) {
            visit(nota);
            ++visited;
        };
        if (file.standardInput) {
            // Standard input is read from the bytes held in the entry, or from empty text when it
            // holds none.
            notas.VisitBytes(file.contents ? *file.contents : std::string(), FromUtf8(file.path),
                             visitOne);
        } else {
            notas.VisitFile(file.path, visitOne);
        }
        // A file read without error but holding no document still fails.
        if (visited == 0) {
            result.failed = true;
            result.error = "nenhum documento NF-e encontrado";
        }
    } catch (const std::exception& error) {
        result.failed = true;
        result.error = error.what();
        // The document still held at index 0 is handed over as far as it was read, and counted.
        if (visitFailed && notas.Count() > 0) {
            visit(notas.Items(0));
            ++visited;
        }
    }
    result.documents = visited;
}

FileResult checkFile(const InputFile& file, const Options& options) {
    FileResult result;
    readDocuments(
        file, result,
        [&](const NotaFiscal& nota) { checkDocument(result.arquivo, nota, options.rules, result); },
        false);
    if (result.failed) {
        // A file is listed whole or not at all.
        result.documents = 0;
        result.items = 0;
        result.rows.clear();
    }
    return result;
}

void addToSummary(Summary& summary, const FileResult& result) {
    // Each result counts once, as read or as failed.
    ++(result.failed ? summary.filesFailed : summary.filesRead);
    summary.documents += result.documents;
    summary.items += result.items;
    for (const Row& row : result.rows)
        ++(row.tipo == RowKind::Aviso ? summary.warnings : summary.listed);
}

Row failedFileRow(const FileResult& result) {
    return report::FailedFileRow(result.arquivo, result.error, !result.folderProblem);
}

std::string failureMessage(const FileResult& result) {
    // A folder's problem carries no "Arquivo NFe Inválido" label: "pasta: nenhum arquivo *.xml na
    // pasta".
    if (result.folderProblem) return result.arquivo + ": " + result.error;
    return result.arquivo + ": Arquivo NFe Inválido: " + result.error;
}

}  // namespace quorbel::cli
