#include "report/writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "report/byte_scan.h"
#include "report/html_report.h"
#include "report/json.h"

namespace quorbel::report {

namespace {

std::string counted(std::size_t n, const char* singular, const char* plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

// Every field a row can show, in the order of the delimited formats: the
// columns of earlier versions first, so that a sheet or a script that reads
// them by place still finds them, then the fields added since.
enum class Column {
    Arquivo,
    Documento,
    NItem,
    Id,
    Barras,
    Nome,
    Codigo,
    Mensagem,
    Tipo,
    Campo,
    Motivo,
    CProd,
    Chave,
    NNF,
    Serie,
    DhEmi,
    Emitente,
    NomeEmitente,
};

const char* columnName(Column column) {
    static constexpr const char* kNames[] = {
        "arquivo", "documento", "nItem", "id",    "barras",   "nome",
        "codigo",  "mensagem",  "tipo",  "campo", "motivo",   "cProd",
        "chave",   "nNF",       "serie", "dhEmi", "emitente", "nomeEmitente",
    };
    return kNames[static_cast<std::size_t>(column)];
}

// Codes a spreadsheet must keep as text: a leading zero or a 44-digit key is
// lost once read as a number.
bool isCode(Column column) {
    return column == Column::Barras || column == Column::CProd || column == Column::Chave ||
           column == Column::Emitente;
}

// Room for the codigo column's number, the one field a row holds as a number.
using NumberText = std::array<char, 12>;

// A cell as it stands in the row, without a copy; the codigo column's number
// is written in `number`.
std::string_view cellText(const Row& row, Column column, NumberText& number) {
    switch (column) {
        case Column::Arquivo:
            return row.arquivo;
        case Column::Documento:
            return row.documento;
        case Column::NItem:
            return row.nItem;
        case Column::Id:
            return row.id;
        case Column::Barras:
            return row.barras;
        case Column::Nome:
            return row.nome;
        case Column::Codigo: {
            if (!row.codigo) return {};
            const char* end =
                std::to_chars(number.data(), number.data() + number.size(), *row.codigo).ptr;
            return {number.data(), static_cast<std::size_t>(end - number.data())};
        }
        case Column::Mensagem:
            return row.mensagem;
        case Column::Tipo:
            return kindName(row.tipo);
        case Column::Campo:
            return row.campo;
        case Column::Motivo:
            return row.motivo;
        case Column::CProd:
            return row.cProd;
        case Column::Chave:
            return row.chave;
        case Column::NNF:
            return row.nNF;
        case Column::Serie:
            return row.serie;
        case Column::DhEmi:
            return row.dhEmi;
        case Column::Emitente:
            return row.emitente;
        case Column::NomeEmitente:
            return row.nomeEmitente;
    }
    return {};
}

std::string cellOf(const Row& row, Column column) {
    NumberText number;
    return std::string(cellText(row, column, number));
}

// The columns of CSV, TSV and excel.
const std::vector<Column>& delimitedColumns(RuleSet rules) {
    using C = Column;
    static const std::vector<Column> window{C::Arquivo, C::Documento, C::NItem,    C::Id,
                                            C::Barras,  C::Nome,      C::Tipo,     C::Campo,
                                            C::Motivo,  C::CProd,     C::Chave,    C::NNF,
                                            C::Serie,   C::DhEmi,     C::Emitente, C::NomeEmitente};
    static const std::vector<Column> sefaz{
        C::Arquivo, C::Documento, C::NItem, C::Id,    C::Barras,   C::Nome,
        C::Codigo,  C::Mensagem,  C::Tipo,  C::Campo, C::Motivo,   C::CProd,
        C::Chave,   C::NNF,       C::Serie, C::DhEmi, C::Emitente, C::NomeEmitente};
    return rules == RuleSet::Window ? window : sefaz;
}

// The table's columns, few enough for a terminal: where, which product, what
// is wrong.
const std::vector<Column>& tableColumns(RuleSet rules) {
    using C = Column;
    static const std::vector<Column> window{C::Arquivo, C::Documento, C::NItem, C::Id,
                                            C::Barras,  C::Nome,      C::Motivo};
    static const std::vector<Column> sefaz{C::Arquivo, C::Documento, C::NItem,  C::Id,    C::Campo,
                                           C::Barras,  C::Nome,      C::Codigo, C::Motivo};
    return rules == RuleSet::Window ? window : sefaz;
}

std::vector<std::string> namesOf(const std::vector<Column>& columns) {
    std::vector<std::string> names;
    for (const Column column : columns) names.emplace_back(columnName(column));
    return names;
}

// Characters on screen: UTF-8 lead bytes.
std::size_t displayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A control character (C0, DEL, or C1 written in UTF-8) where a text has one:
// its code point and its bytes.
struct Control {
    unsigned code = 0;
    std::size_t length = 0;
};

// The control character that starts at `i`; a length of 0 when another
// character starts there.
Control controlAt(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return {byte, 1};
    // U+0080 to U+009F are C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next < 0xA0) return {next, 2};
    }
    return {};
}

// A byte that may start a control character: C0, DEL, or the C2 of a C1.
bool mayStartControl(unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xC2; }

bool anyMayStartControl(std::uint64_t bytes) {
    return (scan::below(bytes, 0x20) | scan::equalTo(bytes, 0x7F) | scan::equalTo(bytes, 0xC2)) !=
           0;
}

// The first byte at or after `from` that may start a control character; the
// size when none.
std::size_t nextControl(std::string_view text, std::size_t from) {
    return scan::findFirst(text, from, anyMayStartControl, mayStartControl);
}

// The first byte of `text` above 0x7F; the size when none.
std::size_t nextNonAscii(std::string_view text) {
    return scan::findFirst(
        text, 0, [](std::uint64_t bytes) { return (bytes & scan::kHigh) != 0; },
        [](unsigned char c) { return c >= 0x80; });
}

// Where the character after the first `count` of `text` begins: a cut there
// never splits a UTF-8 sequence.
std::size_t bytesOfCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count-- == 0) break;
    }
    return i;
}

// A cell of the table at most `width` characters wide: a longer one loses its
// end, or with `keepEnd` its middle (a path keeps its file name), to "…".
std::string cutToWidth(std::string cell, std::size_t width, bool keepEnd) {
    const std::size_t length = displayWidth(cell);
    if (length <= width) return cell;
    const std::string_view text = cell;
    const std::size_t head = keepEnd ? (width - 1) / 2 : width - 1;
    const std::size_t tail = width - 1 - head;
    return std::string(text.substr(0, bytesOfCharacters(text, head))) + "…" +
           std::string(text.substr(bytesOfCharacters(text, length - tail)));
}

// The cell of the table: a file that could not be read says so with its
// reason in the motivo column.
std::string tableCell(const Row& row, Column column) {
    if (column == Column::Motivo && row.tipo == RowKind::Erro && !row.mensagem.empty()) {
        return row.mensagem + ": " + row.motivo;
    }
    return cellOf(row, column);
}

class TableWriter : public RowWriter {
public:
    TableWriter(RuleSet rules, std::ostream& out)
        : m_rules(rules), m_columns(tableColumns(rules)), m_out(out) {}

    void write(const Row& row) override {
        std::vector<std::string> line;
        for (const Column column : m_columns) {
            line.push_back(cutToWidth(terminalText(tableCell(row, column)), maxWidth(column),
                                      column == Column::Arquivo));
        }
        m_rows.push_back(std::move(line));
    }

    void finish(const Summary& summary) override {
        if (m_rows.empty()) {
            // Only a run that read every file may say that nothing is wrong.
            if (summary.filesFailed == 0) {
                m_out << (m_rules == RuleSet::Window
                              ? "Nenhum Produto com Código de Barras Inválido."
                              : "Nenhuma rejeição de GTIN encontrada.")
                      << '\n';
            }
        } else {
            const std::vector<std::string> header = namesOf(m_columns);
            std::vector<std::size_t> widths(header.size());
            for (std::size_t c = 0; c < header.size(); ++c) widths[c] = displayWidth(header[c]);
            for (const auto& line : m_rows) {
                for (std::size_t c = 0; c < line.size(); ++c) {
                    widths[c] = std::max(widths[c], displayWidth(line[c]));
                }
            }
            writeLine(header, widths);
            for (const auto& line : m_rows) writeLine(line, widths);
        }
        m_out << summaryLine(summary, m_rules) << '\n';
        m_out.flush();
    }

private:
    // The widest cell of each column, in characters, so that one huge value
    // cannot stretch every line of the table: room for a deep path, any
    // infNFe Id, a product code of the longest the layout allows (60), far
    // more than any barcode, a product name of up to 120 characters and any
    // reason. No 32-bit number is cut.
    static std::size_t maxWidth(Column column) {
        switch (column) {
            case Column::Arquivo:
                return 100;
            case Column::Nome:
            case Column::Mensagem:
            case Column::Motivo:
                return 120;
            case Column::Codigo:
                return 11;
            default:
                return 60;
        }
    }

    void writeLine(const std::vector<std::string>& line, const std::vector<std::size_t>& widths) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const std::string padding(widths[c] - displayWidth(line[c]), ' ');
            const bool last = c + 1 == line.size();
            if (c > 0) text += "  ";
            if (m_columns[c] == Column::NItem) {
                text += padding + line[c];  // numbers line up on the right
            } else {
                text += line[c];
                if (!last) text += padding;
            }
        }
        m_out << text << '\n';
    }

    RuleSet m_rules;
    const std::vector<Column>& m_columns;
    std::ostream& m_out;
    std::vector<std::vector<std::string>> m_rows;
};

// Rows streamed as they come; the summary goes to the log stream. A row is
// put together in a buffer kept from row to row; write() sends it to the
// stream at once, writeAll() sends its rows in writes of a chunk or more.
class StreamWriter : public RowWriter {
public:
    StreamWriter(RuleSet rules, std::ostream& out, std::ostream& log)
        : m_rules(rules), m_out(out), m_log(log) {}

    void write(const Row& row) override {
        appendRow(m_text, row);
        writeText();
    }

    void writeAll(const std::vector<Row>& rows) override {
        for (const Row& row : rows) {
            appendRow(m_text, row);
            if (m_text.size() >= kChunk) writeText();
        }
        writeText();
    }

    void finish(const Summary& summary) override {
        m_out.flush();
        m_log << summaryLine(summary, m_rules) << '\n';
    }

protected:
    // Puts what the buffer holds on the output stream.
    void writeText() {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

    RuleSet m_rules;
    std::ostream& m_out;
    std::ostream& m_log;

private:
    // A buffer this full is written before the next row.
    static constexpr std::size_t kChunk = 64 * 1024;

    // The row's line (or record) at the end of `text`.
    virtual void appendRow(std::string& text, const Row& row) = 0;

    std::string m_text;
};

// The first byte at or after `from` of a CSV cell that makes it quoted: the
// separator, a quote or a line break.
std::size_t nextToQuote(std::string_view cell, std::size_t from, char separator) {
    const auto sep = static_cast<unsigned char>(separator);
    return scan::findFirst(
        cell, from,
        [sep](std::uint64_t bytes) {
            return (scan::equalTo(bytes, sep) | scan::equalTo(bytes, '"') |
                    scan::equalTo(bytes, '\r') | scan::equalTo(bytes, '\n')) != 0;
        },
        [sep](unsigned char c) { return c == sep || c == '"' || c == '\r' || c == '\n'; });
}

// `cell` with each quote written as `quote`.
void appendQuotesAs(std::string& text, std::string_view cell, std::string_view quote) {
    std::size_t run = 0;
    for (std::size_t i = cell.find('"'); i != std::string_view::npos; i = cell.find('"', run)) {
        text.append(cell.data() + run, i - run);
        text += quote;
        run = i + 1;
    }
    text.append(cell.data() + run, cell.size() - run);
}

// A CSV cell as RFC 4180 has it: quoted when it holds the separator, a
// quote or a line break, or when `alwaysQuoted`; quotes doubled.
void appendQuotedCell(std::string& text, std::string_view cell, char separator,
                      bool alwaysQuoted = false) {
    if (!alwaysQuoted && nextToQuote(cell, 0, separator) == cell.size()) {
        text += cell;
        return;
    }
    text += '"';
    appendQuotesAs(text, cell, "\"\"");
    text += '"';
}

// A writer of delimited lines: a header of column names, then one line per
// row, each cell put through the format's own quoting.
class DelimitedWriter : public StreamWriter {
public:
    DelimitedWriter(RuleSet rules, std::ostream& out, std::ostream& log, char separator,
                    std::string_view lineEnd)
        : StreamWriter(rules, out, log),
          m_columns(delimitedColumns(rules)),
          m_separator(separator),
          m_lineEnd(lineEnd) {}

protected:
    void writeHeader() {
        std::string text;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (c > 0) text += m_separator;
            appendCell(text, columnName(m_columns[c]), false);
        }
        m_out << text << m_lineEnd;
    }

private:
    void appendRow(std::string& text, const Row& row) override {
        NumberText number;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            if (c > 0) text += m_separator;
            appendCell(text, cellText(row, m_columns[c], number), isTextCode(row, m_columns[c]));
        }
        text += m_lineEnd;
    }

    // A code kept as text whatever its shape; the id column is a number when
    // the window shows the code as one.
    static bool isTextCode(const Row& row, Column column) {
        return isCode(column) || (column == Column::Id && !row.idIsNumber);
    }

    virtual void appendCell(std::string& text, std::string_view cell, bool code) = 0;

    const std::vector<Column>& m_columns;
    char m_separator;
    std::string_view m_lineEnd;
};

// Codes are quoted: a spreadsheet that takes quoted fields as text (Calc's
// import offers it) keeps their leading zeros, and any CSV reader reads the
// same value.
class CsvWriter : public DelimitedWriter {
public:
    CsvWriter(RuleSet rules, std::ostream& out, std::ostream& log)
        : DelimitedWriter(rules, out, log, ',', "\r\n") {
        writeHeader();
    }

private:
    void appendCell(std::string& text, std::string_view cell, bool code) override {
        appendQuotedCell(text, cell, ',', code && !cell.empty());
    }
};

// CSV as Excel in Brazilian Portuguese opens it with a double-click: a UTF-8
// byte-order mark (without it Excel reads the bytes as Windows-1252), ";"
// between cells (the list separator of pt-BR, where "," is the decimal
// comma), CR LF line ends. Codes (barcodes, product codes, the access key,
// CNPJ and CPF) are written as the text formula ="07891000100103": read as
// a plain cell Excel would turn them into numbers, dropping a leading zero
// and showing 7891000100103 as 7,89E+12 and a key as 3,52E+43. A string
// literal in a formula reads the same in every language of Excel.
class ExcelWriter : public DelimitedWriter {
public:
    ExcelWriter(RuleSet rules, std::ostream& out, std::ostream& log)
        : DelimitedWriter(rules, out, log, ';', "\r\n") {
        m_out << "\xEF\xBB\xBF";
        writeHeader();
    }

private:
    // Excel takes no longer text in a formula.
    static constexpr std::size_t kMaxFormulaText = 255;

    // A cell that Excel would run as a formula: an invoice's own text must
    // show as it is, never compute or link to anything.
    static bool startsLikeAFormula(std::string_view cell) {
        return !cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string::npos;
    }

    // Codes, and text that would run as a formula, are written as text: the
    // formula ="..." with the quotes of the text doubled, itself a quoted
    // cell (so each of those quotes is doubled once more); too long for a
    // formula, an apostrophe in front keeps a text from running.
    void appendCell(std::string& text, std::string_view cell, bool code) override {
        if (cell.empty() || (!code && !startsLikeAFormula(cell))) {
            appendQuotedCell(text, cell, ';');
        } else if (cell.size() > kMaxFormulaText && displayWidth(cell) > kMaxFormulaText) {
            if (!startsLikeAFormula(cell)) {
                appendQuotedCell(text, cell, ';');
                return;
            }
            m_longText.clear();
            m_longText += '\'';
            m_longText += cell;
            appendQuotedCell(text, m_longText, ';');
        } else {
            text += "\"=\"\"";
            appendQuotesAs(text, cell, "\"\"\"\"");
            text += "\"\"\"";
        }
    }

    std::string m_longText;
};

// True for the bytes TsvWriter changes; a C2 byte only when a C1 control
// follows.
bool tsvSpecial(unsigned char c) { return c < 0x20 || c == 0x7F || c == '\\' || c == 0xC2; }

// The first byte at or after `from` that may need an escape in TSV.
std::size_t nextTsvSpecial(std::string_view cell, std::size_t from) {
    return scan::findFirst(
        cell, from,
        [](std::uint64_t bytes) {
            return (scan::below(bytes, 0x20) | scan::equalTo(bytes, 0x7F) |
                    scan::equalTo(bytes, '\\') | scan::equalTo(bytes, 0xC2)) != 0;
        },
        tsvSpecial);
}

class TsvWriter : public DelimitedWriter {
public:
    TsvWriter(RuleSet rules, std::ostream& out, std::ostream& log)
        : DelimitedWriter(rules, out, log, '\t', "\n") {
        writeHeader();
    }

private:
    // A tab or line break inside a cell would break the layout, and any other
    // control character could drive the terminal the output is shown on:
    // tab, LF and CR are written as \t, \n and \r, a backslash as \\, and the
    // other controls (C0, DEL and C1) as \u and four hex digits (\u001b for
    // ESC), so that every cell reads back exactly. The bytes between are
    // copied a run at a time.
    void appendCell(std::string& text, std::string_view cell, bool) override {
        std::size_t run = 0;
        for (std::size_t i = nextTsvSpecial(cell, 0); i < cell.size();
             i = nextTsvSpecial(cell, i)) {
            text.append(cell.data() + run, i - run);
            switch (cell[i]) {
                case '\t':
                    text += "\\t";
                    ++i;
                    break;
                case '\n':
                    text += "\\n";
                    ++i;
                    break;
                case '\r':
                    text += "\\r";
                    ++i;
                    break;
                case '\\':
                    text += "\\\\";
                    ++i;
                    break;
                default:
                    if (const Control control = controlAt(cell, i); control.length > 0) {
                        appendCodeEscape(text, control.code);
                        i += control.length;
                    } else {
                        text += cell[i];
                        ++i;
                    }
            }
            run = i;
        }
        text.append(cell.data() + run, cell.size() - run);
    }

    static void appendCodeEscape(std::string& text, unsigned code) {
        static constexpr char kHex[] = "0123456789abcdef";
        text += "\\u00";
        text += kHex[code >> 4];
        text += kHex[code & 0xF];
    }
};

// JSON Lines: one record per finding or failed file, each field a string,
// then one summary record. The fields and their types are those of
// doc/quorbel-check.schema.json.
class JsonLinesWriter : public StreamWriter {
public:
    JsonLinesWriter(RuleSet rules, std::ostream& out, std::ostream& log)
        : StreamWriter(rules, out, log) {
        for (const Column column : kJsonColumns) {
            m_keys.push_back(std::string(",\"") + columnName(column) + "\":");
        }
    }

    void finish(const Summary& summary) override {
        std::string text = "{\"tipo\":\"resumo\",\"regras\":";
        appendJsonString(text, m_rules == RuleSet::Window ? "ean13" : "sefaz");
        const std::pair<const char*, std::size_t> counts[] = {
            {"arquivos", summary.filesRead + summary.filesFailed},
            {"lidos", summary.filesRead},
            {"falhas", summary.filesFailed},
            {"documentos", summary.documents},
            {"itens", summary.items},
            {"listados", summary.listed},
            {"avisos", summary.warnings},
            {"codigoSaida", static_cast<std::size_t>(summary.exitStatus())},
        };
        for (const auto& [name, count] : counts) {
            text += ",\"";
            text += name;
            text += "\":" + std::to_string(count);
        }
        m_out << text << "}\n";
        StreamWriter::finish(summary);
    }

private:
    void appendRow(std::string& text, const Row& row) override {
        text += "{\"tipo\":";
        appendJsonString(text, kindName(row.tipo));
        NumberText number;
        for (std::size_t c = 0; c < std::size(kJsonColumns); ++c) {
            text += m_keys[c];
            appendJsonString(text, cellText(row, kJsonColumns[c], number));
        }
        text += "}\n";
    }

    static constexpr Column kJsonColumns[] = {
        Column::Arquivo,  Column::Documento, Column::Chave,  Column::Emitente, Column::NomeEmitente,
        Column::NNF,      Column::Serie,     Column::DhEmi,  Column::NItem,    Column::CProd,
        Column::Id,       Column::Campo,     Column::Barras, Column::Nome,     Column::Codigo,
        Column::Mensagem, Column::Motivo,
    };
    // ,"name": before each column's value.
    std::vector<std::string> m_keys;
};

}  // namespace

std::string_view kindName(RowKind kind) {
    switch (kind) {
        case RowKind::Invalido:
            return "inválido";
        case RowKind::Rejeicao:
            return "rejeição";
        case RowKind::Aviso:
            return "aviso";
        case RowKind::Erro:
            return "erro";
    }
    return {};
}

std::string terminalText(std::string_view text) {
    // Malformed UTF-8 first becomes U+FFFD: a stray byte of 80 to 9F is a C1
    // control to a terminal that reads bytes one by one. ASCII is valid as
    // it stands.
    std::string valid = nextNonAscii(text) == text.size() || IsValidUtf8(text)
                            ? std::string(text)
                            : ToUtf8(FromUtf8(text));
    // Most texts hold no control character and are shown as they are.
    if (nextControl(valid, 0) == valid.size()) return valid;
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        if (const std::size_t length = controlAt(valid, i).length; length > 0) {
            out += ' ';
            i += length - 1;
        } else {
            out += valid[i];
        }
    }
    return out;
}

std::string summaryLine(const Summary& s, RuleSet rules) {
    std::string line = counted(s.filesRead, "arquivo lido", "arquivos lidos") + ", " +
                       counted(s.documents, "documento", "documentos") + ", " +
                       counted(s.items, "item verificado", "itens verificados") + ", ";
    if (rules == RuleSet::Window) {
        line += counted(s.listed, "produto listado", "produtos listados");
    } else {
        line += counted(s.listed, "rejeição", "rejeições") + ", " +
                counted(s.warnings, "aviso", "avisos");
    }
    return line + ", " + counted(s.filesFailed, "arquivo inválido", "arquivos inválidos");
}

std::vector<std::string> columnNames(RuleSet rules) { return namesOf(delimitedColumns(rules)); }

std::unique_ptr<RowWriter> makeRowWriter(OutputFormat format, RuleSet rules, std::ostream& out,
                                         std::ostream& log) {
    switch (format) {
        case OutputFormat::Csv:
            return std::make_unique<CsvWriter>(rules, out, log);
        case OutputFormat::Tsv:
            return std::make_unique<TsvWriter>(rules, out, log);
        case OutputFormat::Json:
            return std::make_unique<JsonLinesWriter>(rules, out, log);
        case OutputFormat::Excel:
            return std::make_unique<ExcelWriter>(rules, out, log);
        case OutputFormat::Html:
            return makeHtmlWriter(rules, out);
        case OutputFormat::Table:
            break;
    }
    return std::make_unique<TableWriter>(rules, out);
}

}  // namespace quorbel::report
