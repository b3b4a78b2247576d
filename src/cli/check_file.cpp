#include "cli/check_file.h"

#include <exception>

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
    row.nItem = std::to_string(prod.nItem);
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
    std::size_t visited = 0;
    try {
        notas.VisitFile(file.path, [&](const NotaFiscal& nota) {
            visit(nota);
            ++visited;
        });
        if (visited == 0) {
            result.failed = true;
            result.error = "nenhum documento NF-e encontrado";
        }
    } catch (const std::exception& error) {
        result.failed = true;
        result.error = error.what();
        if (visitFailed && notas.Count() > 0) {
            visit(notas.Items(0));
            ++visited;
        }
    }
    result.documents = visited;
}

FileResult checkFile(const InputFile& file, const Options& options) {
    FileResult result;
    if (options.dump) {
        readDocuments(file, result, [](const NotaFiscal&) {}, true);
        return result;
    }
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

std::string failureMessage(const FileResult& result) {
    if (result.folderProblem) return result.arquivo + ": " + result.error;
    return result.arquivo + ": Arquivo NFe Inválido: " + result.error;
}

}  // namespace quorbel::cli
