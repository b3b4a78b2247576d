/*
 * Checks each row writer's output format by running rows through makeRowWriter into string
 * streams. Each test compares the exact bytes, what reads back through the test CSV and JSON
 * readers, or what reaches the log. `writeRows` writes each row and then calls finish with the
 * summary, and `product` fills every field of a finding so the expected strings can spell out each
 * cell. CSV and the Excel form send the summary to the log, while the table prints it as its last
 * line. The later block checks how the table cuts long cells and how terminalText blanks control
 * characters.
 */
#include "report/writers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/csv_reader.h"
#include "cli/json_value.h"
#include "core/text.h"
#include "report/findings.h"
#include "report/json_schema_check.h"

namespace quorbel::report {
namespace {

// Runs rows through a writer and gives what went to the output and to the log.
struct Written {
    std::string out;
    std::string log;
};

// Each row is written in order and finish is called once, after the last row, with the summary.
Written writeRows(OutputFormat format, RuleSet rules, const std::vector<Row>& rows,
                  const Summary& summary = {}) {
    std::ostringstream out, log;
    auto writer = makeRowWriter(format, rules, out, log);
    for (const Row& row : rows) writer->write(row);
    writer->finish(summary);
    return {out.str(), log.str()};
}

// A finding with every field set. idIsNumber tells the writers whether `id` may go out as a bare
// number. cProd "0123" has a leading zero that only a text cell keeps.
Row product(std::string nome, std::string id = "123", bool idIsNumber = true) {
    Row row;
    row.arquivo = "n.xml";
    row.documento = "NFe1";
    row.nItem = "2";
    row.id = std::move(id);
    row.idIsNumber = idIsNumber;
    row.cProd = "0123";
    row.campo = "cEAN";
    row.barras = "7891000100104";
    row.nome = std::move(nome);
    row.motivo = "dígito verificador 4, o correto é 3";
    row.chave = "35240712345678000195550010000001231123456780";
    row.emitente = "12345678000195";
    row.nomeEmitente = "Fornecedor";
    row.nNF = "123";
    row.serie = "1";
    row.dhEmi = "2024-07-01T10:00:00-03:00";
    return row;
}

// The fields of the delimited formats after those of earlier versions.
const std::string kAddedColumns =
    "tipo,campo,motivo,cProd,chave,nNF,serie,dhEmi,emitente,nomeEmitente";
// product()'s values of those fields, as CSV writes them: codes quoted.
const std::string kAddedCells =
    "inválido,cEAN,\"dígito verificador 4, o correto é 3\",\"0123\","
    "\"35240712345678000195550010000001231123456780\",123,1,2024-07-01T10:00:00-03:00,"
    "\"12345678000195\",Fornecedor";

// Codes (barcode, cProd, chave, emitente, and id unless it is a number) are always quoted, while
// nNF and serie are not. Other cells are quoted only when they hold a comma, quote or line break,
// with inner quotes doubled. Every line ends in CRLF, even when a quoted cell holds a bare LF.
TEST(CsvOutput, QuotesCodesAndCellsThatNeedItAndEndsLinesWithCrLf) {
    const Written w = writeRows(OutputFormat::Csv, RuleSet::Window,
                                {product("Açúcar"), product("Parafuso 3/8\", aço"),
                                 product("linha\nquebrada", "ABC-1", false)});
    EXPECT_EQ(w.out, "arquivo,documento,nItem,id,barras,nome," + kAddedColumns +
                         "\r\n"
                         "n.xml,NFe1,2,123,\"7891000100104\",Açúcar," +
                         kAddedCells +
                         "\r\n"
                         "n.xml,NFe1,2,123,\"7891000100104\",\"Parafuso 3/8\"\", aço\"," +
                         kAddedCells +
                         "\r\n"
                         "n.xml,NFe1,2,\"ABC-1\",\"7891000100104\",\"linha\nquebrada\"," +
                         kAddedCells + "\r\n");
    // CSV keeps its output for rows only, so the summary goes to the log.
    EXPECT_NE(w.log.find("produtos listados"), std::string::npos) << "summary goes to the log";
}

// The Excel form is semicolon-separated UTF-8 with a byte-order mark. Each case reads a line back
// and compares the first six cells as Excel would display them; codes must keep every digit as
// text.
TEST(ExcelOutput, ReadsBackAsOneCellPerFieldWithCodesKeptAsText) {
    struct Case {
        const char* why;
        Row row;
        std::vector<std::string> cells;  // as Excel shows them, the first six
    };
    // The row is built with id "0789" and then given "789", with idIsNumber still true, so the id
    // displays as a plain number.
    Row leadingZero = product("Açúcar", "0789", true);
    leadingZero.id = "789";
    leadingZero.barras = "07891000100103";
    Row longBarcode = product("Pão; francês \"kg\"", "ABC;1", false);
    longBarcode.barras = "7891000100103";
    // A name starting with "=" must display as its own text. The id "-5" is not a number here and
    // also displays as written.
    Row formula = product("=HYPERLINK(\"http://x\";\"y\")", "-5", false);
    formula.barras = "";
    // A 301-character name starting with "+"; the expected display keeps a leading apostrophe.
    Row longFormula = product("+" + std::string(300, 'a'));
    Row quotedCodes = product("x", "A\"1", false);
    quotedCodes.barras = "78\"91";
    Row longCode = product("x");
    // A 300-digit barcode, expected as a plain cell shown in full.
    longCode.barras = std::string(300, '9');
    const Case cases[] = {
        {"a numeric product code stays a number; the barcode keeps its leading zero",
         leadingZero,
         {"n.xml", "NFe1", "2", "789", "07891000100103", "Açúcar"}},
        {"semicolons and quotes stay inside their cell; a 13-digit code is text",
         longBarcode,
         {"n.xml", "NFe1", "2", "ABC;1", "7891000100103", "Pão; francês \"kg\""}},
        {"an invoice's text never runs as a formula; an empty barcode stays empty",
         formula,
         {"n.xml", "NFe1", "2", "-5", "", "=HYPERLINK(\"http://x\";\"y\")"}},
        {"text too long for a formula is kept from running by an apostrophe",
         longFormula,
         {"n.xml", "NFe1", "2", "123", "7891000100104", "'+" + std::string(300, 'a')}},
        {"a quote inside a code is kept, in the formula and in the quoted cell",
         quotedCodes,
         {"n.xml", "NFe1", "2", "A\"1", "78\"91", "x"}},
        {"a code too long for a formula is a plain cell",
         longCode,
         {"n.xml", "NFe1", "2", "123", std::string(300, '9'), "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Written w = writeRows(OutputFormat::Excel, RuleSet::Window, {c.row});
        ASSERT_EQ(w.out.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 byte-order mark";
        // The three BOM bytes are skipped before the rest is read as CSV split on ';'.
        const auto rows = test::readCsv(std::string_view(w.out).substr(3), ';');
        ASSERT_EQ(rows.size(), 2u) << w.out;
        // The Excel header names must be the same as the CSV header's, which is read with a comma.
        ASSERT_EQ(rows[0],
                  test::readCsv("arquivo,documento,nItem,id,barras,nome," + kAddedColumns + "\r\n",
                                ',')[0]);
        std::vector<std::string> shown;
        // excelShows maps each stored cell to the text Excel would show.
        for (const std::string& cell : rows[1]) shown.push_back(test::excelShows(cell));
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6), c.cells) << w.out;
        // The stored barcode never begins with its digits, so it cannot be taken for a number.
        EXPECT_EQ(rows[1][4].rfind("7891", 0), std::string::npos) << "no barcode as a bare number";
        // A product code, a 44-digit key and a CNPJ keep every digit.
        EXPECT_EQ(rows[1][9], "=\"0123\"");
        EXPECT_EQ(rows[1][10], "=\"35240712345678000195550010000001231123456780\"");
        EXPECT_EQ(rows[1][14], "=\"12345678000195\"");
    }
    Row rejection = product("x", "ABC-1", false);
    rejection.tipo = RowKind::Rejeicao;
    rejection.codigo = 611;
    rejection.mensagem = "GTIN (cEAN) inválido";
    // Under Sefaz rules, codigo and mensagem come right after nome and before tipo.
    const Written sefaz = writeRows(OutputFormat::Excel, RuleSet::Sefaz, {rejection});
    EXPECT_EQ(sefaz.out.substr(0, sefaz.out.find("\r\n") + 2),
              "\xEF\xBB\xBF"
              "arquivo;documento;nItem;id;barras;nome;codigo;mensagem;tipo;campo;motivo;"
              "cProd;chave;nNF;serie;dhEmi;emitente;nomeEmitente\r\n");
    // In the delimited text the formula ="ABC-1" is itself quoted, with its inner quotes doubled.
    EXPECT_NE(sefaz.out.find("\r\nn.xml;NFe1;2;\"=\"\"ABC-1\"\"\";\"=\"\"7891000100104\"\"\";x;611;"
                             "GTIN (cEAN) inválido;rejeição;cEAN;"),
              std::string::npos)
        << sefaz.out;
    EXPECT_NE(sefaz.log.find("rejeições"), std::string::npos) << "summary goes to the log";
}

// The nome cell of a TSV line written for product(nome).
std::string tsvNome(const std::string& nome) {
    // Writes one product, skips the header line, checks the five cells before nome, and returns
    // the text up to the tipo cell. This relies on the writer leaving no raw tab inside nome.
    const Written w = writeRows(OutputFormat::Tsv, RuleSet::Window, {product(nome)});
    const std::string line = w.out.substr(w.out.find('\n') + 1);
    const std::string prefix = "n.xml\tNFe1\t2\t123\t7891000100104\t";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    return line.substr(prefix.size(), line.find("\tinválido\t") - prefix.size());
}

TEST(TsvOutput, EscapesTabsLineBreaksAndBackslashes) {
    // Tab, backslash, CR and LF each become a two-character escape.
    EXPECT_EQ(tsvNome("a\tb\\c\r\nd"), "a\\tb\\\\c\\r\\nd");
}

TEST(TsvOutput, WritesEveryControlCharacterAsAnEscape) {
    struct Case {
        const char* why;
        std::string nome;
        std::string written;
    } cases[] = {
        {"ESC, which starts a terminal's command", "a\x1b[2Jb", "a\\u001b[2Jb"},
        {"NUL and BEL", std::string("a\0b\a", 4), "a\\u0000b\\u0007"},
        {"DEL", "a\x7f", "a\\u007f"},
        {"a C1 control, as a Windows-1252 file's 9D byte reads",
         "a\xC2\x9D"
         "0;x",
         "a\\u009d0;x"},
        {"the last C1 control", "\xC2\x9F", "\\u009f"},
        {"a no-break space, just past the controls, stays",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"a backslash before a u reads back as text", "\\u001b", "\\\\u001b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(tsvNome(c.nome), c.written);
    }
}

// A TSV cell read back: \t, \n, \r, \\ and \u00XX undone.
std::string tsvUnescaped(const std::string& cell) {
    std::string text;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            text += cell[i];
            continue;
        }
        const char next = cell.at(++i);
        if (next == 'u') {
            const auto code = static_cast<unsigned>(std::stoul(cell.substr(i + 1, 4), nullptr, 16));
            i += 4;
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else {
            // t, n and r map to their controls; any other escaped character, the backslash, stands
            // for itself.
            text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
    }
    return text;
}

// Whether TSV text holds a control character as it stands (C0, DEL or C1).
bool holdsControl(std::string_view text) {
    // A byte below 0x20 or equal to 0x7F is a C0 control or DEL. A C2 lead byte followed by a byte
    // below 0xA0 is taken as a C1 control.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// Cells are scanned eight bytes at a time: an escape is found wherever it
// falls, at the start, inside or at the end of a block, or in the bytes after
// the last whole block.
TEST(TsvOutput, EscapesACharacterWhereverItFallsInTheCell) {
    // Each special text, including the two-byte C1 control, is inserted at every position of a
    // 21-byte name. That name holds two whole eight-byte blocks and five bytes left over, so
    // positions 0 to 21 cover block starts, middles, ends and the tail.
    const std::string specials[] = {"\t", "\n", "\r", "\\", "\x1b", "\x7f", "\xC2\x9D"};
    const std::string plain = "Parafuso sextavado M8";
    for (const std::string& special : specials) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string nome = plain;
            nome.insert(at, special);
            SCOPED_TRACE(testing::Message() << "byte " << int(special[0] & 0xFF) << " at " << at);
            const std::string written = tsvNome(nome);
            // The written cell must hold no raw control, must unescape to the input exactly, and
            // must hold no tab that would split the line.
            EXPECT_FALSE(holdsControl(written)) << written;
            EXPECT_EQ(tsvUnescaped(written), nome) << written;
            EXPECT_EQ(written.find('\t'), std::string::npos);
        }
    }
    // The C2 of a character that is no control is kept, wherever it falls.
    for (std::size_t at = 0; at <= plain.size(); ++at) {
        std::string nome = plain;
        nome.insert(at, "\xC2\xA0");
        EXPECT_EQ(tsvNome(nome), nome) << "at " << at;
    }
}

// Each CSV special byte is tried at each position of the name. The cell must read back whole, and
// the opening quote must sit right before the text that precedes the special, so the quoting
// covers the whole cell.
TEST(CsvOutput, QuotesACellWhateverPlaceItsSpecialCharacterHas) {
    const char specials[] = {',', '"', '\r', '\n'};
    const std::string plain = "Parafuso sextavado M8";
    for (const char special : specials) {
        for (std::size_t at = 0; at <= plain.size(); ++at) {
            std::string nome = plain;
            nome.insert(at, 1, special);
            SCOPED_TRACE(testing::Message() << "byte " << int(special) << " at " << at);
            const Written w = writeRows(OutputFormat::Csv, RuleSet::Window, {product(nome)});
            const auto rows = test::readCsv(w.out, ',');
            ASSERT_EQ(rows.size(), 2u) << w.out;
            EXPECT_EQ(rows[1][5], nome);
            EXPECT_NE(w.out.find("\"" + nome.substr(0, at)), std::string::npos) << w.out;
        }
    }
    const Written w = writeRows(OutputFormat::Csv, RuleSet::Window, {product(plain)});
    // A name with no special byte is written bare between commas.
    EXPECT_NE(w.out.find("," + plain + ","), std::string::npos) << "no quotes without a need";
}

// The run writes each file's rows with writeAll, the browser page and the
// window row by row: both give the same bytes, also past the buffer that
// writeAll fills before it writes (a few hundred long rows).
TEST(StreamedOutput, RowsWrittenTogetherAreTheRowsWrittenOneByOne) {
    // Four hundred rows with names of up to about 330 bytes holding quotes, separators, tabs and
    // backslashes. Every third id is text and every fifth row is a rejection with its own code; a
    // failed file closes the list.
    std::vector<Row> rows;
    for (int i = 0; i < 400; ++i) {
        Row row = product("Produto " + std::to_string(i) + " \"tipo\"; a,b\t\\ " +
                              std::string(static_cast<std::size_t>(i % 300), 'x'),
                          i % 3 == 0 ? "A-" + std::to_string(i) : std::to_string(i), i % 3 != 0);
        if (i % 5 == 0) {
            row.tipo = RowKind::Rejeicao;
            row.codigo = 611 + i;
            row.mensagem = "GTIN (cEAN) inválido";
        }
        rows.push_back(std::move(row));
    }
    rows.push_back(FailedFileRow("ruim.xml", "XML malformado"));
    const Summary summary{3, 3, 900, 400, 0, 1};
    for (const OutputFormat format :
         {OutputFormat::Csv, OutputFormat::Tsv, OutputFormat::Json, OutputFormat::Excel}) {
        for (const RuleSet rules : {RuleSet::Window, RuleSet::Sefaz}) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << " rules " << int(rules));
            std::ostringstream out, log;
            auto writer = makeRowWriter(format, rules, out, log);
            writer->writeAll(rows);
            // Before finish, more than 100000 bytes must already be on the stream, so writeAll has
            // flushed what it buffered.
            EXPECT_GT(out.str().size(), 100'000u) << "every row is on the stream after writeAll";
            // An empty writeAll must add nothing, as the comparison below shows.
            writer->writeAll({});
            writer->finish(summary);
            // A second writer fed the same rows one at a time gives the reference bytes for both
            // streams.
            const Written oneByOne = writeRows(format, rules, rows, summary);
            EXPECT_EQ(out.str(), oneByOne.out);
            EXPECT_EQ(log.str(), oneByOne.log);
        }
    }
}

// Row records must all hold the same 18 members, every one a string, and a missing codigo is an
// empty string. The last record is the summary.
TEST(JsonLinesOutput, EveryRecordHasItsTipoAndStringFieldsThenASummary) {
    Row warning = product("Livro \"C++\"", "", false);
    warning.tipo = RowKind::Aviso;
    warning.codigo.reset();
    warning.mensagem = "Aviso";
    Row rejection = product("x");
    rejection.tipo = RowKind::Rejeicao;
    rejection.codigo = 611;
    rejection.mensagem = "GTIN (cEAN) inválido";
    Row failed;
    failed.tipo = RowKind::Erro;
    failed.arquivo = "ruim.xml";
    failed.mensagem = "Arquivo NFe Inválido";
    failed.motivo = "XML malformado na linha 1, coluna 2: ...";
    const Written w = writeRows(OutputFormat::Json, RuleSet::Sefaz, {rejection, warning, failed},
                                Summary{1, 1, 12, 1, 1, 1});
    test::expectMatchesJsonSchema(w.out);
    const std::vector<test::JsonValue> records = test::JsonReader::parseSequence(w.out);
    ASSERT_EQ(records.size(), 4u) << w.out;
    EXPECT_EQ(records[0]["tipo"].text, "rejeição");
    EXPECT_EQ(records[0]["id"].text, "123") << "a numeric code is a string too";
    EXPECT_EQ(records[0]["cProd"].text, "0123");
    EXPECT_EQ(records[0]["codigo"].text, "611");
    EXPECT_EQ(records[1]["tipo"].text, "aviso");
    EXPECT_EQ(records[1]["codigo"].text, "") << "no code: an empty string, never null";
    EXPECT_EQ(records[2]["tipo"].text, "erro");
    EXPECT_EQ(records[2]["motivo"].text, failed.motivo);
    for (std::size_t r = 0; r < 3; ++r) {
        // 18 members, matching the 18 columns of the Sefaz header.
        EXPECT_EQ(records[r].members.size(), 18u);
        for (const test::JsonMember& member : records[r].members)
            EXPECT_EQ(member.value.kind, test::JsonValue::Kind::String) << member.name;
    }
    const test::JsonValue& summary = records[3];
    EXPECT_EQ(summary["tipo"].text, "resumo");
    EXPECT_EQ(summary["regras"].text, "sefaz");
    EXPECT_EQ(summary["arquivos"].text, "2");
    EXPECT_EQ(summary["falhas"].text, "1");
    EXPECT_EQ(summary["codigoSaida"].text, "3") << "a rejection and a failed file";
}

TEST(TableOutput, AlignsColumnsByCharactersNotBytes) {
    // "Açaí" is four characters but six bytes, and its column is padded to four characters. nItem
    // is right-aligned and the other columns are left-aligned, with two spaces between columns;
    // the summary line closes the output.
    Row longer = product("Pão");
    longer.id = "1234567";
    longer.nItem = "10";
    const Written w = writeRows(OutputFormat::Table, RuleSet::Window, {product("Açaí"), longer},
                                Summary{1, 1, 12, 2, 0, 0});
    EXPECT_EQ(w.out,
              "arquivo  documento  nItem  id       barras         nome  motivo\n"
              "n.xml    NFe1           2  123      7891000100104  Açaí  dígito verificador 4, o "
              "correto é 3\n"
              "n.xml    NFe1          10  1234567  7891000100104  Pão   dígito verificador 4, o "
              "correto é 3\n"
              "1 arquivo lido, 1 documento, 12 itens verificados, 2 produtos listados, "
              "0 arquivos inválidos\n");
    // The table writes its summary to the output, leaving the log empty.
    EXPECT_EQ(w.log, "");
}

// The all-clear line appears only when nothing is listed and no file failed. Each count takes the
// singular or plural form by its number. Under Sefaz rules the listed count reads as rejections,
// followed by warnings.
TEST(TableOutput, SaysSoWhenNothingIsListedAndEveryFileWasRead) {
    EXPECT_EQ(writeRows(OutputFormat::Table, RuleSet::Window, {}, Summary{2, 3, 1, 0, 0, 0}).out,
              "Nenhum Produto com Código de Barras Inválido.\n"
              "2 arquivos lidos, 3 documentos, 1 item verificado, 0 produtos listados, "
              "0 arquivos inválidos\n");
    EXPECT_EQ(writeRows(OutputFormat::Table, RuleSet::Window, {}, Summary{0, 0, 0, 0, 0, 1}).out,
              "0 arquivos lidos, 0 documentos, 0 itens verificados, 0 produtos listados, "
              "1 arquivo inválido\n")
        << "a file that could not be read is no clean result";
    EXPECT_EQ(summaryLine(Summary{1, 1, 1, 1, 1, 0}, RuleSet::Sefaz),
              "1 arquivo lido, 1 documento, 1 item verificado, 1 rejeição, 1 aviso, "
              "0 arquivos inválidos");
}

TEST(TableOutput, KeepsEachRowOnOneLine) {
    // The line break, the tab and ESC each become one space, which keeps the row on its line.
    const Written w = writeRows(OutputFormat::Table, RuleSet::Window, {product("a\nb\tc\x1b[2J")});
    EXPECT_NE(w.out.find("a b c [2J  dígito"), std::string::npos) << w.out;
}

}  // namespace
}  // namespace quorbel::report

namespace quorbel::report {
namespace {

// The first `count` characters of UTF-8 text, or its last with `fromEnd`.
std::string characters(std::string_view text, std::size_t count, bool fromEnd = false) {
    // Works on decoded characters so each multi-byte character counts once. With fromEnd, count
    // must not exceed the text's length, or substr throws.
    const Text wide = FromUtf8(text);
    return ToUtf8(fromEnd ? wide.substr(wide.size() - count) : wide.substr(0, count));
}

std::size_t characterCount(std::string_view text) { return FromUtf8(text).size(); }

// Each column has a limit: barras 60 characters, nome 120, arquivo 100. A cut value ends in "…"
// and stays within the limit, as with 59 digits plus "…". A path keeps its first 49 characters and
// its last 50 around the ellipsis.
TEST(TableOutput, CutsACellLongerThanItsColumnWithAnEllipsis) {
    std::string pao;
    for (int i = 0; i < 100; ++i) pao += "Pão ";
    std::string deepPath = "clientes/";
    for (int i = 0; i < 40; ++i) deepPath += "pasta/";
    deepPath += "nota-julho.xml";
    Row hugeBarcode = product("x");
    hugeBarcode.barras = std::string(1'000'000, '9');
    Row deepFile = product("x");
    deepFile.arquivo = deepPath;
    struct Case {
        const char* why;
        Row row;
        std::string shown;  // the cell as the table must show it
    } cases[] = {
        {"a huge barcode is cut to 60 characters", hugeBarcode, std::string(59, '9') + "…"},
        {"a name is cut between characters, never inside one", product(pao),
         characters(pao, 119) + "…"},
        {"a name of 120 characters stays whole", product(std::string(120, 'n')),
         std::string(120, 'n')},
        {"a name of 121 characters is cut", product(std::string(121, 'n')),
         std::string(119, 'n') + "…"},
        {"a deep path keeps its beginning and its file name", deepFile,
         characters(deepPath, 49) + "…" + characters(deepPath, 50, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Written w = writeRows(OutputFormat::Table, RuleSet::Window, {c.row});
        // Cutting between characters keeps the output valid UTF-8, even within "Pão".
        EXPECT_TRUE(IsValidUtf8(w.out));
        EXPECT_NE(w.out.find(c.shown), std::string::npos) << w.out.substr(0, 2000);
        const bool cut = c.shown.find("…") != std::string::npos;
        // The ellipsis appears only when a cell was cut.
        EXPECT_EQ(w.out.find("…") != std::string::npos, cut) << w.out.substr(0, 2000);
        const std::string line = w.out.substr(w.out.find('\n') + 1);
        // The first data line stays under 400 characters, even for the million-digit barcode.
        EXPECT_LT(characterCount(line.substr(0, line.find('\n'))), 400u)
            << "however long a value, a line stays a few hundred characters wide";
    }
}

// terminalText blanks C0 controls, DEL and UTF-8 C1 controls. A lone 0x9B byte, which is not valid
// UTF-8, becomes U+FFFD, while accents and U+00A0 pass unchanged.
TEST(TerminalText, ShowsControlCharactersAsBlanks) {
    struct Case {
        const char* why;
        std::string text;
        std::string shown;
    } cases[] = {
        {"an escape sequence that would clear the screen", "a\x1b[2Jb", "a [2Jb"},
        {"a line break, a tab and DEL", "a\nb\tc\x7f", "a b c "},
        {"a C1 control written in UTF-8",
         "a\xC2\x9B"
         "31m",
         "a 31m"},
        {"a stray 9B byte, a control to a terminal that reads bytes",
         "a\x9B"
         "31m",
         "a\xEF\xBF\xBD"
         "31m"},
        {"accents and a no-break space stay", "Pão\xC2\xA0kg", "Pão\xC2\xA0kg"},
        {"plain text of many bytes stays", "Parafuso sextavado M8 zincado",
         "Parafuso sextavado M8 zincado"},
        {"controls far into a long text", "Parafuso sextavado\x1b[2J M8 zincado\x7f",
         "Parafuso sextavado [2J M8 zincado "},
        {"a C1 control after accents",
         "Pão de açúcar integral\xC2\x85"
         "fim",
         "Pão de açúcar integral fim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(terminalText(c.text), c.shown);
    }
}

}  // namespace
}  // namespace quorbel::report
