// What both windows give of their list outside it: a row's tooltip, the
// selected rows for the clipboard, and the list saved for a spreadsheet.
#pragma once

#include <iosfwd>
#include <vector>

#include "core/text.h"
#include "report/row.h"
#include "run/product_row.h"

namespace quorbel::run {

// The tooltip of a listed row: the reason, the rejection code and message
// with the authorisation's rules, the field and barcode, the invoice and the
// item, and the file. For a file that could not be read, "Arquivo NFe
// Inválido", the reason and the file. Lines end with "\n".
Text RowToolTip(const report::Row& finding);

// The rows as tab-separated text with the list's column titles first
// ("id\tbarras\tnome"), lines ended with CR LF, which pastes into Excel and
// Calc as columns; a tab or line break inside a cell becomes a blank.
Text ClipboardText(const std::vector<ProductRow>& rows);

// The findings, in the order the run found them, as quorbel-check's excel
// format writes them (a CSV that Excel in Portuguese opens with a
// double-click). Gives false when the stream could not be written.
bool WriteExcelList(std::ostream& out, const std::vector<report::Row>& findings,
                    report::RuleSet rules);

}  // namespace quorbel::run
