/*
 * Builds what a list gives outside itself. A row's tooltip is composed in UTF-8 and converted once
 * at the end. Clipboard text is built from the rows' ANSI bytes, widened cell by cell. The saved
 * list is written by the report module's Excel row writer.
 */
#include "run/list_text.h"

#include <ostream>
#include <sstream>

#include "core/strconv.h"
#include "report/writers.h"

namespace quorbel::run {

namespace {

// A cell of the clipboard text: the list's own bytes, one line.
Text ClipboardCell(const ByteString& ansi) {
    Text cell = Widen(ansi);
    // Without this, a tab or line break inside a cell would start a new column or row when pasted.
    for (char16_t& c : cell)
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    return cell;
}

// "item 2 da NF-e 123, série 1", as far as the document says.
std::string ItemPlace(const report::Row& finding) {
    // For nItem "2", nNF "123" and serie "1", this gives "item 2 da NF-e 123, série 1". With no
    // nNF, it gives just "item 2".
    std::string place = "item " + finding.nItem;
    if (!finding.nNF.empty()) place += " da NF-e " + finding.nNF + ", série " + finding.serie;
    return place;
}

}  // namespace

Text RowToolTip(const report::Row& finding) {
    std::string text;
    if (finding.tipo == report::RowKind::Erro) {
        text = "Arquivo NFe Inválido\n" + finding.motivo + "\n";
    } else {
        text = finding.motivo + "\n";
        // A row with a code gets the rejection line, and an Aviso row without one gets the warning
        // line. Any other row gets neither.
        if (finding.codigo) {
            text += "Rejeição " + std::to_string(*finding.codigo) + ": " + finding.mensagem + "\n";
        } else if (finding.tipo == report::RowKind::Aviso) {
            text += "Aviso: não rejeita a nota\n";
        }
        text += finding.campo + " \"" + finding.barras + "\", " + ItemPlace(finding) + "\n";
        if (!finding.nomeEmitente.empty()) text += "Emitente: " + finding.nomeEmitente + "\n";
    }
    // The file line comes last and has no trailing "\n".
    text += "Arquivo: " + finding.arquivo;
    return FromUtf8(text);
}

Text ClipboardText(const std::vector<ProductRow>& rows) {
    Text text = u"id\tbarras\tnome\r\n";
    for (const ProductRow& row : rows) {
        text += ClipboardCell(row.id) + u'\t' + ClipboardCell(row.barras) + u'\t' +
                ClipboardCell(row.nome) + u"\r\n";
    }
    return text;
}

bool WriteExcelList(std::ostream& out, const std::vector<report::Row>& findings,
                    report::RuleSet rules) {
    // The writer's messages go to this local stream and are dropped. The summary passed to finish
    // is a fresh, empty one.
    std::ostringstream log;
    const auto writer = report::makeRowWriter(report::OutputFormat::Excel, rules, out, log);
    report::Summary summary;
    for (const report::Row& row : findings) writer->write(row);
    writer->finish(summary);
    // Flushed before the test, so that a failed write shows in the stream's state.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace quorbel::run
