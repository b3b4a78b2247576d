#include "cli/check_file.h"

#include <exception>
#include <optional>

#include "core/errors.h"
#include "core/strconv.h"
#include "loading/componente_nfe.h"
#include "run/product_row.h"
#include "validation/gtin_rules.h"
#include "validation/product_rules.h"
#include "validation/ean13.h"
#include "validation/gtin_reasons.h"
#include "validation/written_fields.h"

namespace quorbel::cli {

namespace {

std::string printablePath(const std::string& path) {
    return IsValidUtf8(path) ? path : ToUtf8(Widen(path));
}

// The 44-digit access key in an infNFe Id ("NFe" and the key); empty when
// the Id holds none.
std::string accessKey(const Text& id) {
    TextView key = id;
    if (key.substr(0, 3) == u"NFe") key.remove_prefix(3);
    if (key.size() != 44 || !StrIsNumber(key)) return {};
    return ToUtf8(key);
}

// What every row of a document shares, read once per document; the fields
// the model does not keep as written are scanned from the text only when a
// row needs them.
class DocumentRows {
public:
    DocumentRows(const std::string& arquivo, const NotaFiscal& nota) : m_nota(nota) {
        const TNFe& nfe = nota.NFe();
        m_base.arquivo = arquivo;
        m_base.documento = ToUtf8(nfe.infNFe.ID);
        m_base.chave = accessKey(nfe.infNFe.ID);
        m_base.emitente = ToUtf8(nfe.Emit.CNPJCPF);
        m_base.nomeEmitente = ToUtf8(nfe.Emit.xNome);
        // nNF starts at 1: a 0 is a number the document does not have.
        if (nfe.Ide.nNF != 0) m_base.nNF = std::to_string(nfe.Ide.nNF);
        m_base.serie = std::to_string(nfe.Ide.serie);
    }

    // The codes and nItem of every item as written; throws when the text's
    // items are not the model's.
    const std::vector<WrittenItem>& written() {
        if (!m_written) {
            m_written = WrittenItems(m_nota);
            m_base.dhEmi = ToUtf8(WrittenIssueDate(m_nota));
        }
        return *m_written;
    }

    // The row of item `index`, its product columns filled.
    Row row(std::size_t index, RowKind tipo) {
        const TProd& prod = m_nota.NFe().Det.Items(static_cast<int>(index)).Prod;
        const WrittenItem& item = written()[index];
        Row row = m_base;
        row.tipo = tipo;
        row.nItem = ToUtf8(item.nItem);
        row.cProd = ToUtf8(prod.cProd);
        if (const auto number = ProductCodeNumber(prod.cProd)) {
            row.id = std::to_string(*number);
            row.idIsNumber = true;
        } else {
            row.id = row.cProd;
        }
        row.campo = "cEAN";
        row.barras = ToUtf8(prod.cEAN);
        row.nome = ToUtf8(prod.xProd);
        return row;
    }

private:
    const NotaFiscal& m_nota;
    Row m_base;
    std::optional<std::vector<WrittenItem>> m_written;
};

void checkDocument(const std::string& arquivo, const NotaFiscal& nota, RuleSet rules,
                   FileResult& result) {
    const TNFe& nfe = nota.NFe();
    const bool versao4 = nfe.infNFe.Versao() >= 4;
    const auto count = static_cast<std::size_t>(nfe.Det.Count());
    DocumentRows rows(arquivo, nota);
    // The authorisation judges the codes as the document writes them.
    if (rules == RuleSet::Sefaz) rows.written();
    for (std::size_t j = 0; j < count; ++j) {
        const TDetCollectionItem& item = nfe.Det.Items(static_cast<int>(j));
        const TProd& prod = item.Prod;
        ++result.items;
        if (rules == RuleSet::Window) {
            if (!run::ListsProduct(prod)) continue;
            Row row = rows.row(j, RowKind::Invalido);
            row.motivo = Ean13Fault(prod.cEAN);
            result.rows.push_back(std::move(row));
            continue;
        }
        const WrittenItem& codes = rows.written()[j];
        for (GtinFinding& finding :
             CheckGtinRules(codes.cEAN, codes.cEANTrib, versao4, PrefixTable::Embedded(),
                            versao4 && HasISSQN(item.Imposto))) {
            Row row = rows.row(j, finding.codigo != 0 ? RowKind::Rejeicao : RowKind::Aviso);
            row.campo = finding.tributavel ? "cEANTrib" : "cEAN";
            row.barras = ToUtf8(finding.tributavel ? codes.cEANTrib : codes.cEAN);
            if (finding.codigo != 0) row.codigo = finding.codigo;
            row.mensagem = std::move(finding.mensagem);
            row.motivo = std::move(finding.motivo);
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
        const auto visitOne = [&](const NotaFiscal& nota) {
            visit(nota);
            ++visited;
        };
        if (file.standardInput) {
            notas.VisitBytes(file.contents ? *file.contents : std::string(), FromUtf8(file.path),
                             visitOne);
        } else {
            notas.VisitFile(file.path, visitOne);
        }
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

Row failedFileRow(const FileResult& result) {
    Row row;
    row.tipo = RowKind::Erro;
    row.arquivo = result.arquivo;
    if (!result.folderProblem) row.mensagem = "Arquivo NFe Inválido";
    row.motivo = result.error;
    return row;
}

std::string failureMessage(const FileResult& result) {
    if (result.folderProblem) return result.arquivo + ": " + result.error;
    return result.arquivo + ": Arquivo NFe Inválido: " + result.error;
}

}  // namespace quorbel::cli
