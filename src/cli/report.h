// The rows a check lists and how they are written: an aligned table, CSV,
// TSV or JSON Lines.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace quorbel::cli {

// One listed product (or, with the authorisation's rules, one finding). Texts
// are UTF-8.
struct Row {
    std::string arquivo;
    // The infNFe Id.
    std::string documento;
    std::int32_t nItem = 0;
    // cProd as the window shows it: the number when it reads as a 32-bit
    // whole number ("00123" shows 123), else the code's own text.
    std::string id;
    bool idIsNumber = false;
    std::string barras;
    std::string nome;
    // The rejection code; empty for a warning. Used with the authorisation's rules.
    std::optional<int> codigo;
    std::string mensagem;
};

struct Summary {
    std::size_t filesRead = 0;
    std::size_t documents = 0;
    std::size_t items = 0;
    // Rows whose listing makes the run fail: products, or rejections.
    std::size_t listed = 0;
    // Rows that only warn (authorisation's rules).
    std::size_t warnings = 0;
    std::size_t filesFailed = 0;
};

// Text from a file made safe for a terminal: malformed UTF-8 shown as U+FFFD
// and every control character (C0, DEL and C1: a line break, a tab, ESC) as
// a blank, so that a product name or a path cannot move the cursor, clear
// the screen or break a line in two.
std::string terminalText(std::string_view text);

// "3 arquivos lidos, 4 documentos, ..." without a line end.
std::string summaryLine(const Summary& summary, RuleSet rules);

// The column names, in output order.
const std::vector<std::string>& columnNames(RuleSet rules);

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void write(const Row& row) = 0;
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

}  // namespace quorbel::cli
