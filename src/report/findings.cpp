#include "report/findings.h"

#include <utility>

#include "core/strconv.h"
#include "loading/notas_fiscais.h"
#include "nfe/nfe.h"
#include "validation/ean13.h"
#include "validation/gtin_reasons.h"
#include "validation/gtin_rules.h"
#include "validation/product_rules.h"

namespace quorbel::report {

std::string AccessKey(const std::u16string& id) {
    TextView key = id;
    if (key.substr(0, 3) == u"NFe") key.remove_prefix(3);
    if (key.size() != 44 || !StrIsNumber(key)) return {};
    return ToUtf8(key);
}

Row FailedFileRow(std::string arquivo, std::string motivo, bool isFile) {
    Row row;
    row.tipo = RowKind::Erro;
    row.arquivo = std::move(arquivo);
    if (isFile) row.mensagem = "Arquivo NFe Inválido";
    row.motivo = std::move(motivo);
    return row;
}

DocumentFindings::DocumentFindings(std::string arquivo, const NotaFiscal& nota, RuleSet rules)
    : m_nota(nota), m_rules(rules) {
    const TNFe& nfe = nota.NFe();
    m_base.arquivo = std::move(arquivo);
    m_base.documento = ToUtf8(nfe.infNFe.ID);
    m_base.chave = AccessKey(nfe.infNFe.ID);
    m_base.emitente = ToUtf8(nfe.Emit.CNPJCPF);
    m_base.nomeEmitente = ToUtf8(nfe.Emit.xNome);
    // nNF starts at 1: a 0 is a number the document does not have.
    if (nfe.Ide.nNF != 0) m_base.nNF = std::to_string(nfe.Ide.nNF);
    m_base.serie = std::to_string(nfe.Ide.serie);
    // The authorisation judges every code as written: the check that the
    // written fields are the model's items comes before any item is judged.
    if (rules == RuleSet::Sefaz) Written();
}

std::size_t DocumentFindings::ItemCount() const {
    return static_cast<std::size_t>(m_nota.NFe().Det.Count());
}

const WrittenRanges& DocumentFindings::Written() {
    const WrittenRanges& written = m_nota.Written();
    if (!m_writtenChecked) {
        CheckWrittenItems(written, ItemCount());
        m_base.dhEmi = ToUtf8(WrittenIssueDate(written));
        m_writtenChecked = true;
    }
    return written;
}

Row DocumentFindings::ItemRow(std::size_t index, RowKind tipo) {
    const TProd& prod = m_nota.NFe().Det.Items(static_cast<int>(index)).Prod;
    const WrittenRanges& written = Written();
    Row row = m_base;
    row.tipo = tipo;
    row.nItem = ToUtf8(WrittenText(written, written.items[index].nItem));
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

std::vector<Row> DocumentFindings::Item(std::size_t index) {
    const TNFe& nfe = m_nota.NFe();
    const TDetCollectionItem& item = nfe.Det.Items(static_cast<int>(index));
    std::vector<Row> rows;
    if (m_rules == RuleSet::Window) {
        if (IsInvalidBarcode(item.Prod.cEAN)) {
            rows.push_back(ItemRow(index, RowKind::Invalido));
            rows.back().motivo = Ean13Fault(item.Prod.cEAN);
        }
        return rows;
    }
    const bool versao4 = nfe.infNFe.Versao() >= 4;
    const WrittenItem codes = WrittenItemAt(Written(), index);
    for (GtinFinding& finding :
         CheckGtinRules(codes.cEAN, codes.cEANTrib, versao4, PrefixTable::Embedded(),
                        versao4 && HasISSQN(item.Imposto))) {
        Row row = ItemRow(index, finding.codigo != 0 ? RowKind::Rejeicao : RowKind::Aviso);
        row.campo = finding.tributavel ? "cEANTrib" : "cEAN";
        row.barras = ToUtf8(finding.tributavel ? codes.cEANTrib : codes.cEAN);
        if (finding.codigo != 0) row.codigo = finding.codigo;
        row.mensagem = std::move(finding.mensagem);
        row.motivo = std::move(finding.motivo);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quorbel::report
