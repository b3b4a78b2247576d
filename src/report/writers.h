// How the rows of a check are written: an aligned table, CSV, TSV, the excel
// CSV, JSON Lines or an HTML page.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/row.h"

namespace quorbel::report {

// Excel: CSV for a spreadsheet opened with a double-click in Brazilian
// Portuguese (semicolons, a UTF-8 byte-order mark, codes kept as text).
// Html: one self-contained page to read and print.
enum class OutputFormat { Table, Csv, Tsv, Json, Excel, Html };

// Text from a file made safe for a terminal: malformed UTF-8 shown as U+FFFD
// and every control character (C0, DEL and C1: a line break, a tab, ESC) as
// a blank, so that a product name or a path cannot move the cursor, clear
// the screen or break a line in two.
std::string terminalText(std::string_view text);

// "3 arquivos lidos, 4 documentos, ..." without a line end.
std::string summaryLine(const Summary& summary, RuleSet rules);

// The column names of CSV, TSV and excel, in output order.
std::vector<std::string> columnNames(RuleSet rules);

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void write(const Row& row) = 0;
    // The rows one after another, as write() writes each; a format that
    // streams its rows puts them on its stream in a few large writes.
    virtual void writeAll(const std::vector<Row>& rows) {
        for (const Row& row : rows) write(row);
    }
    // Ends the output; the table writes its rows and the summary here.
    virtual void finish(const Summary& summary) = 0;
};

// The table writes everything on `out` at the end, the summary included, each
// cell as terminalText shows it and cut with "…" to a width of its column; the
// other formats stream rows on `out` (CSV and TSV after a header row) with
// every value whole and put the summary on `log`, so that `out` holds nothing
// but data.
std::unique_ptr<RowWriter> makeRowWriter(OutputFormat format, RuleSet rules, std::ostream& out,
                                         std::ostream& log);

}  // namespace quorbel::report
