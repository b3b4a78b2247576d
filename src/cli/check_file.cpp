#include "cli/check_file.h"

#include <exception>

#include "cli/json.h"
#include "cli/model_json.h"
#include "core/errors.h"
#include "core/strconv.h"
#include "loading/componente_nfe.h"
#include "run/product_row.h"
#include "validation/gtin_rules.h"
#include "validation/product_rules.h"
#include "validation/written_gtins.h"

namespace quorbel::cli {

namespace {

std::string printablePath(const std::string& path) {
    return IsValidUtf8(path) ? path : ToUtf8(Widen(path));
}

// The product columns shared by every row of an item.
Row productRow(const std::string& arquivo, const TNFe& nfe, const TProd& prod) {
    Row row;
    row.arquivo = arquivo;
    row.documento = ToUtf8(nfe.infNFe.ID);
    row.nItem = prod.nItem;
    if (const auto number = ProductCodeNumber(prod.cProd)) {
        row.id = std::to_string(*number);
        row.idIsNumber = true;
    } else {
        row.id = ToUtf8(prod.cProd);
    }
    row.barras = ToUtf8(prod.cEAN);
    row.nome = ToUtf8(prod.xProd);
    return row;
}

void checkDocument(const std::string& arquivo, const NotaFiscal& nota, RuleSet rules,
                   FileResult& result) {
    const TNFe& nfe = nota.NFe();
    const bool versao4 = nfe.infNFe.Versao() >= 4;
    const int count = nfe.Det.Count();
    // The authorisation judges the codes as the document writes them.
    std::vector<WrittenGtin> written;
    if (rules == RuleSet::Sefaz) written = WrittenGtins(nota);
    for (int j = 0; j < count; ++j) {
        const TDetCollectionItem& item = nfe.Det.Items(j);
        const TProd& prod = item.Prod;
        ++result.items;
        if (rules == RuleSet::Window) {
            if (!run::ListsProduct(prod)) continue;
            result.rows.push_back(productRow(arquivo, nfe, prod));
            continue;
        }
        const WrittenGtin& codes = written[static_cast<std::size_t>(j)];
        for (GtinFinding& finding :
             CheckGtinRules(codes.cEAN, codes.cEANTrib, versao4, PrefixTable::Embedded(),
                            versao4 && HasISSQN(item.Imposto))) {
            Row row = productRow(arquivo, nfe, prod);
            row.barras = ToUtf8(finding.tributavel ? codes.cEANTrib : codes.cEAN);
            if (finding.codigo != 0) row.codigo = finding.codigo;
            row.mensagem = std::move(finding.mensagem);
            result.rows.push_back(std::move(row));
        }
    }
}

void appendDocumentDump(std::string& documents, std::size_t& count, const TNFe& nfe) {
    documents += count == 0 ? "\n    " : ",\n    ";
    ModelJsonWriter writer(documents, 2);
    writer.writeObject(nfe);
    ++count;
}

std::string dumpFile(const FileResult& result, const std::string& documents, std::size_t count) {
    std::string out = "{\n  \"arquivo\": ";
    appendJsonString(out, result.arquivo);
    if (result.failed) {
        out += ",\n  \"erro\": ";
        appendJsonString(out, result.error);
    }
    out += ",\n  \"documentos\": [";
    out += documents;
    out += count == 0 ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace

FileResult checkFile(const InputFile& file, const Options& options) {
    FileResult result;
    result.arquivo = printablePath(file.path);
    if (!file.folderProblem.empty()) {
        result.failed = true;
        result.folderProblem = true;
        result.error = file.folderProblem;
        return result;
    }
    // Each document is checked, or dumped, as soon as it is read, and its
    // model let go before the next is read: a file of many documents needs
    // the room of its bytes and of one model, not of every model.
    TComponenteNFe componente;
    TNotasFiscais& notas = componente.NotasFiscais();
    std::string documents;
    std::size_t dumped = 0;
    try {
        const std::size_t visited = notas.VisitFile(file.path, [&](NotaFiscal& nota) {
            if (options.dump)
                appendDocumentDump(documents, dumped, nota.NFe());
            else
                checkDocument(result.arquivo, nota, options.rules, result);
        });
        result.documents = visited;
        if (visited == 0) {
            result.failed = true;
            result.error = "nenhum documento NF-e encontrado";
        }
    } catch (const std::exception& error) {
        result.failed = true;
        result.error = error.what();
        // The document that failed stays, as far as it was read.
        if (options.dump && notas.Count() > 0)
            appendDocumentDump(documents, dumped, notas.Items(0).NFe());
    }
    if (options.dump) {
        result.documents = dumped;
        result.dump = dumpFile(result, documents, dumped);
        return result;
    }
    if (result.failed) {
        // A file is listed whole or not at all.
        result.documents = 0;
        result.items = 0;
        result.rows.clear();
    }
    return result;
}

std::string failureMessage(const FileResult& result) {
    if (result.folderProblem) return result.arquivo + ": " + result.error;
    return result.arquivo + ": Arquivo NFe Inválido: " + result.error;
}

}  // namespace quorbel::cli
