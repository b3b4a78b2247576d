#include "cli/check_file.h"

#include <exception>

#include "cli/json.h"
#include "cli/model_json.h"
#include "core/errors.h"
#include "core/strconv.h"
#include "loading/componente_nfe.h"
#include "validation/gtin_rules.h"
#include "validation/product_rules.h"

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

void checkDocument(const std::string& arquivo, const TNFe& nfe, RuleSet rules,
                   FileResult& result) {
    const bool versao4 = nfe.infNFe.Versao() >= 4;
    const int count = nfe.Det.Count();
    for (int j = 0; j < count; ++j) {
        const TProd& prod = nfe.Det.Items(j).Prod;
        ++result.items;
        if (rules == RuleSet::Window) {
            if (!IsInvalidBarcode(prod.cEAN)) continue;
            result.rows.push_back(productRow(arquivo, nfe, prod));
            continue;
        }
        for (GtinFinding& finding :
             CheckGtinRules(prod.cEAN, prod.cEANTrib, versao4, PrefixTable::Embedded())) {
            Row row = productRow(arquivo, nfe, prod);
            if (finding.tributavel) row.barras = ToUtf8(prod.cEANTrib);
            if (finding.codigo != 0) row.codigo = finding.codigo;
            row.mensagem = std::move(finding.mensagem);
            result.rows.push_back(std::move(row));
        }
    }
}

std::string dumpFile(const FileResult& result, const TNotasFiscais& notas) {
    std::string out = "{\n  \"arquivo\": ";
    appendJsonString(out, result.arquivo);
    if (result.failed) {
        out += ",\n  \"erro\": ";
        appendJsonString(out, result.error);
    }
    out += ",\n  \"documentos\": [";
    for (int i = 0; i < notas.Count(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        ModelJsonWriter writer(out, 2);
        writer.writeObject(notas.Items(i).NFe());
    }
    out += notas.Count() == 0 ? "]\n}\n" : "\n  ]\n}\n";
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
    TComponenteNFe componente;
    TNotasFiscais& notas = componente.NotasFiscais();
    try {
        notas.LoadFromFile(file.path, false);
        if (notas.Count() == 0) {
            result.failed = true;
            result.error = "nenhum documento NF-e encontrado";
        }
    } catch (const std::exception& error) {
        result.failed = true;
        result.error = error.what();
    }
    if (options.dump) {
        result.documents = static_cast<std::size_t>(notas.Count());
        result.dump = dumpFile(result, notas);
        return result;
    }
    if (result.failed) return result;
    result.documents = static_cast<std::size_t>(notas.Count());
    for (int i = 0; i < notas.Count(); ++i) {
        checkDocument(result.arquivo, notas.Items(i).NFe(), options.rules, result);
    }
    return result;
}

std::string failureMessage(const FileResult& result) {
    if (result.folderProblem) return result.arquivo + ": " + result.error;
    return result.arquivo + ": Arquivo NFe Inválido: " + result.error;
}

}  // namespace quorbel::cli
