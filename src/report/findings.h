// The findings of a document under a rule set, item by item, each a row with
// the issuer, the invoice, the item and the reason.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/text.h"
#include "report/row.h"
#include "validation/written_fields.h"

namespace quorbel {
class NotaFiscal;
}

namespace quorbel::report {

// The 44-digit access key in an infNFe Id ("NFe" and the key); empty when the
// Id holds none.
std::string AccessKey(const std::u16string& id);

// The row of a file that could not be read: "Arquivo NFe Inválido" and why;
// a folder with nothing to check (`isFile` false) has no "Arquivo NFe
// Inválido", only its reason.
Row FailedFileRow(std::string arquivo, std::string motivo, bool isFile = true);

class DocumentFindings {
public:
    // `arquivo` is the path as the rows show it (UTF-8). The document must
    // outlive this object.
    DocumentFindings(std::string arquivo, const NotaFiscal& nota, RuleSet rules);

    std::size_t ItemCount() const;

    // The rows of item `index` (0-based), in the order of the rules: none for
    // an item that passes. With the authorisation's rules the codes are
    // judged as the document writes them; raises ENFeException when the
    // text's items are not the model's, so no code goes unjudged.
    std::vector<Row> Item(std::size_t index);

    // Item(index)'s rows added at the end of `rows`, which a run of many
    // items keeps from one item to the next; gives how many were added.
    std::size_t AppendItem(std::size_t index, std::vector<Row>& rows);

private:
    // The document's fields as written, kept by its reader; the check that
    // they are the model's items comes before the first one is used.
    const WrittenRanges& Written();
    // A row of item `index` at the end of `rows`, with what the document's
    // rows share and the item's fields; `barras` is the code judged.
    Row& AddItemRow(std::vector<Row>& rows, std::size_t index, RowKind tipo, const char* campo,
                    TextView barras);

    const NotaFiscal& m_nota;
    RuleSet m_rules;
    // What every row of the document shares.
    Row m_base;
    bool m_writtenChecked = false;
    // The layout version is 4.00 or later (the authorisation's rules).
    bool m_versao4 = false;
};

}  // namespace quorbel::report
