/*
 * Turns one invoice document into report rows, item by item, under one of two rule sets. The
 * constructor fills m_base once with what every row shares, and AddItemRow copies that into each
 * new row beside the item's own fields. Window judges only cEAN; Sefaz judges cEAN and cEANTrib as
 * the text writes them, which first needs the check in Written(), run once per document and
 * cached. Model texts are UTF-16 and are narrowed or converted to UTF-8 as each field is stored.
 */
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

namespace {

// A model text as UTF-8 in `out`. Codes, numbers, dates and most names are
// ASCII, narrowed as they stand; any other text goes through ToUtf8.
void AssignUtf8(std::string& out, TextView text) {
    // The OR reaches 0x80 exactly when some unit does: u"AB" gives 0x43 and is narrowed unit by
    // unit, while one accented letter sends the whole text to ToUtf8.
    char16_t any = 0;
    for (const char16_t c : text) any |= c;
    if (any >= 0x80) {
        out = ToUtf8(text);
        return;
    }
    out.resize(text.size());
    char* put = out.data();
    for (const char16_t c : text) *put++ = static_cast<char>(c);
}

std::string Utf8Of(TextView text) {
    std::string out;
    AssignUtf8(out, text);
    return out;
}

}  // namespace

std::string AccessKey(const std::u16string& id) {
    TextView key = id;
    // Both "NFe" plus the key and a bare key pass; anything not 44 characters long, or that
    // StrIsNumber rejects, gives an empty string.
    if (key.substr(0, 3) == u"NFe") key.remove_prefix(3);
    if (key.size() != 44 || !StrIsNumber(key)) return {};
    return Utf8Of(key);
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
    AssignUtf8(m_base.documento, nfe.infNFe.ID);
    m_base.chave = AccessKey(nfe.infNFe.ID);
    AssignUtf8(m_base.emitente, nfe.Emit.CNPJCPF);
    AssignUtf8(m_base.nomeEmitente, nfe.Emit.xNome);
    // nNF starts at 1: a 0 is a number the document does not have.
    if (nfe.Ide.nNF != 0) m_base.nNF = std::to_string(nfe.Ide.nNF);
    m_base.serie = std::to_string(nfe.Ide.serie);
    // The authorisation judges every code as written: the check that the
    // written fields are the model's items comes before any item is judged.
    if (rules == RuleSet::Sefaz) {
        // Under Sefaz the written-items check runs here, before any item is judged; under Window
        // it first runs when the first row is added.
        m_versao4 = nfe.infNFe.Versao() >= 4;
        Written();
    }
}

std::size_t DocumentFindings::ItemCount() const {
    return static_cast<std::size_t>(m_nota.NFe().Det.Count());
}

const WrittenRanges& DocumentFindings::Written() {
    const WrittenRanges& written = m_nota.Written();
    // The flag makes the check and the reading of dhEmi happen once per document.
    if (!m_writtenChecked) {
        CheckWrittenItems(written, ItemCount());
        AssignUtf8(m_base.dhEmi, WrittenIssueDate(written));
        m_writtenChecked = true;
    }
    return written;
}

Row& DocumentFindings::AddItemRow(std::vector<Row>& rows, std::size_t index, RowKind tipo,
                                  const char* campo, TextView barras) {
    const TProd& prod = m_nota.NFe().Det.Items(static_cast<int>(index)).Prod;
    // Called before m_base.dhEmi is copied below: under Window this call is what fills dhEmi for
    // the first row.
    const WrittenRanges& written = Written();
    // The fields every row of the document shares are copied one by one: the
    // item's own are filled in place, never copied over.
    Row& row = rows.emplace_back();
    row.tipo = tipo;
    row.arquivo = m_base.arquivo;
    row.documento = m_base.documento;
    row.chave = m_base.chave;
    row.emitente = m_base.emitente;
    row.nomeEmitente = m_base.nomeEmitente;
    row.nNF = m_base.nNF;
    row.serie = m_base.serie;
    row.dhEmi = m_base.dhEmi;
    AssignUtf8(row.nItem, WrittenText(written, written.items[index].nItem));
    AssignUtf8(row.cProd, prod.cProd);
    // idIsNumber marks an id that is ProductCodeNumber's value rewritten by to_string; otherwise
    // id is the cProd text itself.
    if (const auto number = ProductCodeNumber(prod.cProd)) {
        row.id = std::to_string(*number);
        row.idIsNumber = true;
    } else {
        row.id = row.cProd;
    }
    row.campo = campo;
    AssignUtf8(row.barras, barras);
    AssignUtf8(row.nome, prod.xProd);
    // The reference holds only until rows grows again.
    return row;
}

std::vector<Row> DocumentFindings::Item(std::size_t index) {
    std::vector<Row> rows;
    AppendItem(index, rows);
    return rows;
}

std::size_t DocumentFindings::AppendItem(std::size_t index, std::vector<Row>& rows) {
    const TDetCollectionItem& item = m_nota.NFe().Det.Items(static_cast<int>(index));
    if (m_rules == RuleSet::Window) {
        if (!IsInvalidBarcode(item.Prod.cEAN)) return 0;
        AddItemRow(rows, index, RowKind::Invalido, "cEAN", item.Prod.cEAN).motivo =
            Ean13Fault(item.Prod.cEAN);
        return 1;
    }
    const WrittenItem codes = WrittenItemAt(Written(), index);
    std::size_t added = 0;
    for (GtinFinding& finding :
         CheckGtinRules(codes.cEAN, codes.cEANTrib, m_versao4, PrefixTable::Embedded(),
                        m_versao4 && HasISSQN(item.Imposto))) {
        // A nonzero codigo makes a rejection and 0 a warning; tributavel picks whether the row
        // names and shows cEANTrib or cEAN.
        Row& row = AddItemRow(rows, index, finding.codigo != 0 ? RowKind::Rejeicao : RowKind::Aviso,
                              finding.tributavel ? "cEANTrib" : "cEAN",
                              finding.tributavel ? codes.cEANTrib : codes.cEAN);
        // Warnings keep codigo empty, which is how the report later tells them from rejections.
        if (finding.codigo != 0) row.codigo = finding.codigo;
        row.mensagem = std::move(finding.mensagem);
        row.motivo = std::move(finding.motivo);
        ++added;
    }
    return added;
}

}  // namespace quorbel::report
