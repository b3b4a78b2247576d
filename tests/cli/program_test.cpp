// quorbel-check run as a program on the fixture files of tests/data/cli.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "csv_reader.h"
#include "json_value.h"
#include "program_runner.h"
#include "test_support.h"

namespace quorbel::cli {
namespace {

namespace fs = std::filesystem;

using test::JsonReader;
using test::runQuorbelCheck;

// Every test runs the program with this fixture folder as its working directory, so the paths it
// prints are relative to it.
const std::string kData = test::DataPath("cli");
// The document id that produtos.xml is expected to show in every row.
const std::string kProdutosId = "NFe35240712345678000195550010000001231123456780";

// Splits on '\n' and drops the empty piece after a final newline: "a\nb\n" gives {"a","b"}, and
// "a\n\nb" gives {"a","","b"}. A CR before the newline stays on the line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(Program, ListsOffendingProductsAsATable) {
    const auto run = runQuorbelCheck({"produtos.xml"}, kData);
    // Status 1 means products were listed and every file was read, as ExitStatusTellsTheOutcome
    // lays out.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::string d = kProdutosId;
    // In table form the columns are padded with blanks to line up, and the summary is the last
    // line of stdout, not of stderr.
    EXPECT_EQ(run.out,
              "arquivo       documento" + std::string(40, ' ') +
                  "nItem  id     barras         nome                motivo\n"
                  "produtos.xml  " +
                  d +
                  "      2  ABC-1  7891000100104  Açúcar cristal 1kg  "
                  "dígito verificador 4, o correto é 3\n"
                  "produtos.xml  " +
                  d +
                  "      4  77     78912342       Chiclete hortelã    "
                  "8 dígitos (o EAN-13 tem 13): é um GTIN-8 válido\n"
                  "produtos.xml  " +
                  d +
                  "      5  $1F    SEM GTIN       Pão francês kg      "
                  "\"SEM GTIN\": produto sem código de barras, não um EAN-13\n"
                  "produtos.xml  " +
                  d +
                  "      7  10     sem gtin       Água mineral 500ml  "
                  "\"SEM GTIN\" escrito de outra forma (letras minúsculas): escreva exatamente "
                  "\"SEM GTIN\"\n"
                  "1 arquivo lido, 1 documento, 8 itens verificados, 4 produtos listados, "
                  "0 arquivos inválidos\n");
}

TEST(Program, WritesCsvTsvAndJsonLines) {
    const auto csv = runQuorbelCheck({"--format", "csv", "produtos.xml"}, kData);
    EXPECT_EQ(csv.status, 1);
    const auto csvLines = lines(csv.out);
    // The header plus four products: in CSV the summary goes to stderr, as checked at 512, so
    // stdout holds only rows.
    ASSERT_EQ(csvLines.size(), 5u);
    // Each CSV line ends in CR LF, so lines() leaves a "\r" at the end.
    EXPECT_EQ(csvLines[0],
              "arquivo,documento,nItem,id,barras,nome,tipo,campo,motivo,cProd,chave,nNF,"
              "serie,dhEmi,emitente,nomeEmitente\r");
    // Every field a person needs: the issuer, the invoice, the item, the reason; codes quoted.
    EXPECT_EQ(csvLines[1],
              "produtos.xml," + kProdutosId +
                  ",2,\"ABC-1\",\"7891000100104\","
                  "Açúcar cristal 1kg,inválido,cEAN,\"dígito verificador 4, o correto é 3\","
                  "\"ABC-1\",\"" +
                  kProdutosId.substr(3) +
                  "\",123,1,2024-07-15T14:30:05-03:00,"
                  "\"12345678000195\",Mercearia São João Ltda\r");
    EXPECT_EQ(csv.err,
              "1 arquivo lido, 1 documento, 8 itens verificados, 4 produtos listados, "
              "0 arquivos inválidos\n");

    const auto tsv = runQuorbelCheck({"-f", "tsv", "produtos.xml"}, kData);
    // rfind(..., 0) == 0 tests that the third line, the second product, starts with these cells.
    EXPECT_EQ(
        lines(tsv.out).at(2).rfind(
            "produtos.xml\t" + kProdutosId + "\t4\t77\t78912342\tChiclete hortelã\tinválido\t", 0),
        0u);

    const auto json = runQuorbelCheck({"--format=json", "produtos.xml"}, kData);
    EXPECT_EQ(json.status, 1);
    const auto rows = JsonReader::parseSequence(json.out);
    // JSON Lines keeps the summary in stdout as a last object whose tipo is "resumo".
    ASSERT_EQ(rows.size(), 5u) << "four products and the summary";
    EXPECT_EQ(lines(json.out).size(), 5u) << "one object per line";
    EXPECT_EQ(rows[4]["tipo"].text, "resumo");
    EXPECT_EQ(rows[4]["listados"].text, "4");
    EXPECT_EQ(rows[0]["id"].text, "ABC-1");
    EXPECT_EQ(rows[0]["id"].kind, test::JsonValue::Kind::String);
    EXPECT_EQ(rows[2]["id"].text, "$1F") << "a hexadecimal form is a code, not a number";
    EXPECT_EQ(rows[2]["id"].kind, test::JsonValue::Kind::String);
    EXPECT_EQ(rows[3]["nome"].text, "Água mineral 500ml");
    EXPECT_EQ(rows[3]["nItem"].text, "7");
}

// Always yields at least one cell: an empty line gives {""}, and two tabs in a row give an empty
// cell between them.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    return cells;
}

TEST(Program, AppliesTheAuthorisationRules) {
    const auto run =
        runQuorbelCheck({"--regras", "sefaz", "-f", "tsv", "produtos.xml", "pasta/a.xml"}, kData);
    EXPECT_EQ(run.status, 1);
    // nItem, codigo and barras of every finding, in order.
    std::vector<std::string> found;
    // The header row is kept, so found starts with the column names.
    for (const std::string& line : lines(run.out)) {
        const auto cells = splitTabs(line);
        // With --regras sefaz every row, the header too, has 18 cells; cells[6] is codigo and
        // cells[4] is barras.
        ASSERT_EQ(cells.size(), 18u) << line;
        found.push_back(cells[2] + " " + cells[6] + " " + cells[4]);
    }
    // Ten findings after the header, matching the summary's 8 rejections plus 2 warnings.
    EXPECT_EQ(found,
              (std::vector<std::string>{"nItem codigo barras", "2 611 7891000100104",
                                        "2 612 7891000100104", "3 883 ", "3 888 ", "4 885 78912342",
                                        "6  9780306406157", "6  9780306406157", "7 225 sem gtin",
                                        "8 882 1400000000007", "8 884 1400000000007"}))
        << "pasta/a.xml is a 3.10 document: its empty codes are no finding";
    EXPECT_EQ(run.err,
              "2 arquivos lidos, 2 documentos, 10 itens verificados, 8 rejeições, "
              "2 avisos, 0 arquivos inválidos\n");

    const auto csv = runQuorbelCheck({"--regras", "sefaz", "-f", "csv", "produtos.xml"}, kData);
    // A product name holding a comma is quoted in CSV.
    EXPECT_NE(csv.out.find(",\"Parafuso sextavado, 3/8\",884,GTIN da unidade tributável "
                           "(cEANTrib) com prefixo inválido,rejeição,cEANTrib,"
                           "prefixo GS1 140 fora da tabela publicada,"),
              std::string::npos)
        << csv.out;
    // Quotes inside a quoted field are doubled.
    EXPECT_NE(
        csv.out.find(",885,\"GTIN informado, mas não informado o GTIN da unidade "
                     "tributável\",rejeição,cEAN,\"cEAN com GTIN e cEANTrib \"\"SEM GTIN\"\"\","),
        std::string::npos)
        << csv.out;
}

// servicos.xml: a 4.00 document with three service items (an ISSQN group)
// and one of goods, then a 3.10 document with a service item.
TEST(Program, ServiceItemsMustWriteSemGtinInBothFields) {
    const auto run = runQuorbelCheck({"--regras", "sefaz", "-f", "tsv", "servicos.xml"}, kData);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> found;
    for (const std::string& line : lines(run.out)) {
        const auto cells = splitTabs(line);
        ASSERT_EQ(cells.size(), 18u) << line;
        // The header row is skipped here; cells[7] holds the rejection text.
        if (cells[2] != "nItem")
            found.push_back(cells[2] + " " + cells[6] + " " + cells[4] + " " + cells[7]);
    }
    const std::string rejection = "Item de Serviço e informado GTIN diferente de SEM GTIN";
    EXPECT_EQ(found, (std::vector<std::string>{
                         "2 887 7891000100103 " + rejection,
                         "3 886 7891000100103 GTIN da unidade tributável informado, "
                         "mas não informado o GTIN",
                         "3 887 7891000100103 " + rejection,
                     }))
        << "the goods item and the service item before 4.00 have no finding";
}

// written_codes.xml writes each code as the row says, between its tags: a
// 4.00 document, then a 3.10 one. Its file keeps the item 8's CR LF.
TEST(Program, AuthorisationRulesJudgeTheCodesAsWritten) {
    const auto run =
        runQuorbelCheck({"--regras", "sefaz", "-f", "tsv", "written_codes.xml"}, kData);
    EXPECT_EQ(run.status, 1);
    // "versao nItem" -> the item's findings as "codigo barras", barras as TSV writes it.
    std::map<std::string, std::vector<std::string>> found;
    for (const std::string& line : lines(run.out)) {
        const auto cells = splitTabs(line);
        ASSERT_EQ(cells.size(), 18u) << line;
        if (cells[2] == "nItem") continue;
        // Only the document id tells the two documents apart, so any other id counts as the 3.10
        // one.
        const std::string versao =
            cells[1] == "NFe35240712345678000195550010000004001000000010" ? "4.00" : "3.10";
        // The TSV form of barras writes blanks as they are and control characters as backslash
        // escapes, as the rows below show.
        found[versao + " " + cells[2]].push_back(cells[6] + " " + cells[4]);
    }
    struct Row {
        const char* why;
        const char* item;
        std::vector<std::string> findings;
    } rows[] = {
        {"blank before", "4.00 1", {"225  7891000100103"}},
        {"blank after", "4.00 2", {"225 7891000100103 "}},
        {"blanks on both sides", "4.00 3", {"225   7891000100103  "}},
        {"line break after, in cEANTrib", "4.00 4", {"225 7891000100103\\n"}},
        {"tab before", "4.00 5", {"225 \\t7891000100103"}},
        {"blanks only: a schema failure, not an empty code", "4.00 6", {"225    "}},
        {"the placeholder with a blank after", "4.00 7", {"225 SEM GTIN "}},
        {"CR LF inside, which the reader cuts out", "4.00 8", {"225 7891000\\r\\n100103"}},
        {"a blank written as a character reference", "4.00 9", {"225  7891000100103"}},
        {"GTIN-8 padded to 12 digits: prefix 140",
         "4.00 10",
         {"882 000014044731", "884 000014044731"}},
        {"GTIN-8 padded to 13 digits", "4.00 11", {"882 0000014044731", "884 0000014044731"}},
        {"GTIN-8 padded to 14 digits", "4.00 12", {"882 00000014044731", "884 00000014044731"}},
        {"14 digits with one zero: a GTIN-13, prefix 789", "4.00 13", {}},
        {"a clean code", "4.00 14", {}},
        {"blanks count before 4.00 too", "3.10 1", {"225  7891000100103"}},
        {"blanks only in cEANTrib before 4.00", "3.10 2", {"225    "}},
        {"a no-break space written as a reference", "4.00 15", {"225 \u00A07891000100103"}},
        {"a byte-order mark written as a reference", "4.00 16", {"225 \uFEFF7891000100103"}},
        {"letters, and the placeholder with a hyphen",
         "4.00 17",
         {"225 ABC1234567890", "225 SEM-GTIN"}},
        {"eleven digits", "4.00 18", {"225 78910001001"}},
        {"the placeholder before 4.00", "3.10 3", {"225 SEM GTIN"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // operator[] creates an empty list for an item with no findings, so rows that expect none
        // also pass; such entries add nothing to the count below.
        EXPECT_EQ(found[row.item], row.findings);
    }
    std::size_t listed = 0;
    for (const auto& [item, findings] : found) listed += findings.size();
    // Summing the table's findings gives 23, so any finding outside the table breaks this count.
    EXPECT_EQ(listed, 23u) << "no item but those of the table has a finding";

    const auto json =
        runQuorbelCheck({"--regras", "sefaz", "-f", "json", "written_codes.xml"}, kData);
    const auto objects = JsonReader::parseSequence(json.out);
    ASSERT_FALSE(objects.empty());
    // Items 1 to 3 have one finding each, at objects 0 to 2, so object 3 is item 4's finding.
    EXPECT_EQ(objects[0]["mensagem"].text,
              "Rejeição: Falha no Schema XML: cEAN com espaço no início");
    EXPECT_EQ(objects[3]["mensagem"].text,
              "Rejeição: Falha no Schema XML: cEANTrib com quebra de linha (LF) no fim");
}

TEST(Program, ChecksFoldersRecursivelyInTheSameOrderWhateverTheJobs) {
    const auto one = runQuorbelCheck({"--jobs", "1", "-f", "tsv", "pasta", "produtos.xml"}, kData);
    const auto many = runQuorbelCheck({"--jobs", "4", "-f", "tsv", "pasta", "produtos.xml"}, kData);
    EXPECT_EQ(one.status, 1);
    // The jobs count may change speed but never the bytes written.
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
    const auto out = lines(one.out);
    // The header plus seven products, matching the summary's 7 listed.
    ASSERT_EQ(out.size(), 8u);
    // The Windows-1252 file comes out in UTF-8; leia-me.txt is not read.
    EXPECT_EQ(out[1],
              "pasta/b.XML\tNFe41150512345678000195550010000000111000000110\t1\t601\t12345\t"
              "Feijão preto 1kg\tinválido\tcEAN\t5 dígitos (o EAN-13 tem 13)\t0601\t"
              "41150512345678000195550010000000111000000110\t11\t0\t2015-05-05T10:00:00-03:00\t\t");
    // Entries inside a folder follow the folder's own files, and produtos.xml comes last because
    // it was named after pasta.
    EXPECT_EQ(out[2].substr(0, 30), "pasta/sub/c.Xml\tNFe31240798765");
    EXPECT_EQ(out[3].substr(0, 30), "pasta/sub/c.Xml\tNFe31240798765");
    EXPECT_EQ(out[4].substr(0, 13), "produtos.xml\t");
    EXPECT_EQ(one.err,
              "4 arquivos lidos, 5 documentos, 14 itens verificados, 7 produtos listados, "
              "0 arquivos inválidos\n");
}

TEST(Program, ReportsUnreadableFilesAndGoesOn) {
    const auto run = runQuorbelCheck(
        {"-j", "2", "invalido.xml", "produtos.xml", "sem_id.xml", "nao-existe.xml"}, kData);
    EXPECT_EQ(run.status, 3) << "listed products and unreadable files";
    const auto err = lines(run.err);
    // One line per unreadable file, in argument order despite two jobs.
    ASSERT_EQ(err.size(), 3u) << run.err;
    EXPECT_EQ(
        err[0],
        "quorbel-check: invalido.xml: Arquivo NFe Inválido: nenhum documento NF-e encontrado");
    EXPECT_EQ(err[1],
              "quorbel-check: sem_id.xml: Arquivo NFe Inválido: Não encontrei o atributo: Id (tag "
              "<infNFe> na linha 2 do documento)");
    EXPECT_EQ(err[2].rfind("quorbel-check: nao-existe.xml: Arquivo NFe Inválido: ", 0), 0u)
        << err[2];
    EXPECT_NE(err[2].find("nao-existe.xml", 40), std::string::npos) << "the reason names the file";
    const auto out = lines(run.out);
    // The header, three failed files, four products and the summary.
    ASSERT_EQ(out.size(), 9u) << "the readable file is still checked";
    EXPECT_EQ(out[1].substr(0, 14), "invalido.xml  ") << "each failed file is a row, in order";
    EXPECT_NE(out[1].find("Arquivo NFe Inválido: nenhum documento NF-e encontrado"),
              std::string::npos);
    EXPECT_EQ(out[2].substr(0, 14), "produtos.xml  ");
    EXPECT_EQ(lines(run.out).back(),
              "1 arquivo lido, 1 documento, 8 itens verificados, 4 produtos listados, 3 arquivos "
              "inválidos");
}

TEST(Program, ReadsRegularFilesOnlyAndReportsEveryOtherPath) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("quorbel-check-paths-" + std::to_string(getpid()));
    // Clears leftovers of an earlier run with the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir / "pasta");
    fs::copy_file(kData + "/produtos.xml", dir / "pasta" / "boa.xml");
    // A link to a file that does not exist, then a link that points to itself.
    fs::create_symlink(dir / "nao-existe.xml", dir / "pasta" / "quebrado.xml");
    fs::create_symlink(dir / "pasta" / "ciclo.xml", dir / "pasta" / "ciclo.xml");
    ASSERT_EQ(mkfifo((dir / "pasta" / "fila.xml").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "fila").c_str(), 0600), 0);

    // A FIFO given or found would block the run, /dev/zero would never end.
    // These are POSIX kinds of file: the Windows build is not run on them.
    const auto run = test::runBuiltQuorbelCheck({"pasta", "fila", "/dev/zero"}, dir.string());
    // The folder is removed before any assertion, so a failing check leaves nothing behind.
    fs::remove_all(dir);
    EXPECT_EQ(run.status, 3);
    const auto err = lines(run.err);
    // The five paths that are not regular files, in order: pasta's entries sorted by name, then
    // the other arguments as given.
    ASSERT_EQ(err.size(), 5u) << run.err;
    const std::string invalid = "Arquivo NFe Inválido: Não foi possível abrir o arquivo: ";
    EXPECT_EQ(err[0],
              "quorbel-check: pasta/ciclo.xml: " + invalid + "pasta/ciclo.xml (link em ciclo)");
    EXPECT_EQ(err[1], "quorbel-check: pasta/fila.xml: " + invalid +
                          "pasta/fila.xml (é um FIFO (pipe), não um arquivo comum)");
    EXPECT_EQ(err[2], "quorbel-check: pasta/quebrado.xml: " + invalid +
                          "pasta/quebrado.xml (link quebrado: o destino não existe)");
    EXPECT_EQ(err[3],
              "quorbel-check: fila: " + invalid + "fila (é um FIFO (pipe), não um arquivo comum)");
    EXPECT_EQ(err[4], "quorbel-check: /dev/zero: " + invalid +
                          "/dev/zero (é um dispositivo, não um arquivo comum)");
    EXPECT_EQ(lines(run.out).back(),
              "1 arquivo lido, 1 documento, 8 itens verificados, 4 produtos listados, 5 arquivos "
              "inválidos");
}

TEST(Program, ChecksTheSample) {
    const auto run = runQuorbelCheck({"-f", "tsv", "exemplo-nfe.xml"}, QUORBEL_SAMPLES);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> listed;
    // Column 3 is the product id.
    for (const std::string& line : lines(run.out)) listed.push_back(splitTabs(line).at(3));
    // The header plus five products, matching "5 produtos listados".
    EXPECT_EQ(listed.size(), 6u) << run.out;
    EXPECT_NE(std::find(listed.begin(), listed.end(), "LIM-0042"), listed.end()) << run.out;
    EXPECT_NE(run.err.find("5 produtos listados, 0 arquivos inválidos"), std::string::npos)
        << run.err;
}

TEST(Program, WritesExcelCsvThatReadsBackAsTheTsvCells) {
    const auto excel = runQuorbelCheck({"--format", "excel", "produtos.xml", "pasta"}, kData);
    const auto tsv = runQuorbelCheck({"--format", "tsv", "produtos.xml", "pasta"}, kData);
    EXPECT_EQ(excel.status, 1);
    EXPECT_EQ(excel.err, tsv.err);
    // The report starts with a UTF-8 byte-order mark, which is cut off before the cells are read.
    ASSERT_EQ(excel.out.substr(0, 3), "\xEF\xBB\xBF");
    // Cells are separated by semicolons.
    const auto rows = test::readCsv(std::string_view(excel.out).substr(3), ';');
    const auto expected = lines(tsv.out);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> shown;
        for (const std::string& cell : rows[i]) shown.push_back(test::excelShows(cell));
        // Each cell, after test::excelShows, must equal the matching TSV cell, the header row
        // included.
        EXPECT_EQ(shown, splitTabs(expected[i])) << "row " << i;
    }
    // The barcode is written as a formula around a quoted string.
    EXPECT_EQ(rows.at(1).at(4), "=\"7891000100104\"") << "the barcode is text, not a number";
    EXPECT_EQ(rows.at(2).at(3), "77") << "a numeric product code stays a number";
}

// A scratch copy of fixtures under names with accents and blanks.
class AccentedFolder {
public:
    // Removes leftovers of an earlier run with the same process id, then builds a folder with a
    // subfolder and one file in each.
    AccentedFolder()
        : m_root(fs::temp_directory_path() / ("quorbel-acentos-" + std::to_string(getpid()))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Notas de São Paulo" / "março");
        fs::copy_file(kData + "/produtos.xml", m_root / "Notas de São Paulo" / "ação — 1.xml");
        fs::copy_file(kData + "/pasta/b.XML",
                      m_root / "Notas de São Paulo" / "março" / "Feijão.XML");
    }
    // The folder is removed whenever the object goes out of scope, even after a failed ASSERT.
    ~AccentedFolder() { fs::remove_all(m_root); }
    std::string root() const { return m_root.string(); }

private:
    fs::path m_root;
};

TEST(Program, ReadsPathsWithAccentsAndBlanks) {
    AccentedFolder folder;
    const auto run = runQuorbelCheck({"-f", "tsv", "Notas de São Paulo"}, folder.root());
    EXPECT_EQ(run.status, 1) << run.err;
    const auto out = lines(run.out);
    // The header, the four products of the copied produtos.xml, then the one from Feijão.XML.
    ASSERT_EQ(out.size(), 6u) << run.out;
    // Names come out as given, accents, blanks and the dash unchanged.
    EXPECT_EQ(splitTabs(out[1])[0], "Notas de São Paulo/ação — 1.xml");
    EXPECT_EQ(splitTabs(out[5])[0], "Notas de São Paulo/março/Feijão.XML");

    const auto file = runQuorbelCheck({"Notas de São Paulo/março/Feijão.XML"}, folder.root());
    EXPECT_EQ(file.status, 1) << file.err;
    EXPECT_NE(file.out.find("Notas de São Paulo/março/Feijão.XML  NFe4115"), std::string::npos)
        << file.out;
}

// Windows names a file by drive letter, and by \\?\ and \\.\ forms that
// take the path apart as a UNC name (\\server\share) is; wine, which has no
// network shares, maps \\?\unix\ names onto its own file system.
TEST(Program, WindowsBuildTakesDriveLettersAndUncForms) {
    // runWindowsBuild needs QUORBEL_CHECK_COMMAND, so without it the test is skipped.
    if (!test::runsWindowsBuild()) GTEST_SKIP() << "QUORBEL_CHECK_COMMAND names no Windows build";
    std::string windowsData = kData;
    for (char& c : windowsData)
        if (c == '/') c = '\\';
    // A folder, then a file named with the form's separator (a \\?\ name takes no "/").
    const struct {
        std::string data;
        char separator;
    } forms[] = {
        {"Z:" + windowsData, '\\'},          {"Z:" + kData, '/'},
        {"\\\\?\\Z:" + windowsData, '\\'},   {"\\\\.\\Z:" + windowsData, '\\'},
        {"\\\\?\\unix" + windowsData, '\\'},
    };
    for (const auto& [data, separator] : forms) {
        SCOPED_TRACE(data);
        const std::string pasta = data + separator + "pasta";
        const std::string produtos = data + separator + "produtos.xml";
        // Run with cwd "/", so only the absolute forms name the files.
        const auto run = test::runWindowsBuild({"-f", "csv", pasta, produtos}, "/");
        EXPECT_EQ(run.status, 1) << run.err;
        const auto out = lines(run.out);
        // The header plus seven products; in CSV the summary goes to stderr.
        ASSERT_EQ(out.size(), 8u) << run.out;
        // Entries found in the folder are joined with a backslash even when the folder was named
        // with "/".
        EXPECT_EQ(out[1].rfind(pasta + "\\b.XML,NFe4115", 0), 0u) << out[1];
        EXPECT_EQ(out[2].rfind(pasta + "\\sub\\c.Xml,NFe3124", 0), 0u) << out[2];
        EXPECT_EQ(out[4].rfind(produtos + ",NFe3524", 0), 0u) << out[4];
    }
}

// An escape sequence that would clear the screen in a file's name and in the
// reason a file could not be read, and in a product name the controls that
// well-formed XML lets through: DEL, and C1's OSC (U+009D), which starts a
// command that may retitle the window.
TEST(Program, NoControlCharacterFromAFileReachesTheTerminal) {
    const std::string clear = "\x1b[2J";
    const std::string osc =
        "\x7f\xC2\x9D"
        "0;x";
    const fs::path dir =
        fs::temp_directory_path() / ("quorbel-escapes-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ifstream in(kData + "/produtos.xml", std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "Chiclete hortelã";
    // The controls are put inside a product name, where the table output shows them.
    xml.replace(xml.find(name), name.size(), "Chiclete " + osc + " hortelã");
    std::ofstream(dir / ("nota" + clear + ".xml"), std::ios::binary) << xml;

    // Such names are POSIX ones: the Windows build is not run on them.
    const std::vector<std::string> files{"nota" + clear + ".xml", "falta" + clear + ".xml"};
    std::vector<std::string> tsv{"-f", "tsv"};
    tsv.insert(tsv.end(), files.begin(), files.end());
    // The table run, and a TSV run of the same files.
    const auto shown = test::runBuiltQuorbelCheck(files, dir.string());
    const auto exported = test::runBuiltQuorbelCheck(tsv, dir.string());
    // Removed before the checks, so a failing assertion leaves nothing behind.
    fs::remove_all(dir);

    // Products are listed from nota and falta is missing: status 3.
    EXPECT_EQ(shown.status, 3);
    for (const char* control : {"\x1b", "\x7f", "\xC2\x9D"}) {
        EXPECT_EQ(shown.out.find(control), std::string::npos) << shown.out;
        EXPECT_EQ(shown.err.find(control), std::string::npos) << shown.err;
    }
    // In the table each control character becomes one blank, so DEL and U+009D together leave two
    // blanks before "0;x".
    EXPECT_NE(shown.out.find("nota [2J.xml  "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Chiclete   0;x hortelã  "), std::string::npos) << shown.out;
    const auto err = lines(shown.err);
    ASSERT_EQ(err.size(), 1u) << shown.err;
    EXPECT_EQ(err[0].rfind("quorbel-check: falta [2J.xml: Arquivo NFe Inválido: ", 0), 0u)
        << err[0];
    EXPECT_NE(err[0].find("falta [2J.xml", 40), std::string::npos) << "the reason names the file";

    EXPECT_EQ(exported.out.find('\x1b'), std::string::npos) << exported.out;
    EXPECT_EQ(exported.err.find('\x1b'), std::string::npos) << exported.err;
    EXPECT_NE(exported.out.find("nota\\u001b[2J.xml\t"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("\tChiclete \\u007f\\u009d0;x hortelã\t"), std::string::npos)
        << exported.out;
}

// A document on standard input, its first item numbered 20 by its writer,
// and reports written to a file that appears whole or not at all.
TEST(Program, ReadsStandardInputAndWritesTheReportToAFile) {
    const fs::path dir = fs::temp_directory_path() / ("quorbel-saida-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ifstream in(kData + "/produtos.xml", std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replaces the 15 characters of the second item's opening tag.
    xml.replace(xml.find("<det nItem=\"2\">"), 15, "<det nItem=\"20\">");
    std::ofstream(dir / "entrada.xml", std::ios::binary) << xml;
    fs::copy_file(kData + "/produtos.xml", dir / "produtos.xml");

    const auto piped = test::runQuorbelCheckWithInput({"-f", "tsv", "-"}, dir.string(),
                                                      (dir / "entrada.xml").string());
    // The same run with the report going to stdout, to compare with what -o writes.
    const auto toStdout = runQuorbelCheck({"-f", "csv", "produtos.xml", "falta.xml"}, dir.string());
    const auto toFile = runQuorbelCheck(
        {"-f", "csv", "-o", "relatorio.csv", "produtos.xml", "falta.xml"}, dir.string());
    std::ifstream report(dir / "relatorio.csv", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(report)),
                              std::istreambuf_iterator<char>());
    // The report's folder does not exist; only the status of this run is checked.
    const auto noFolder = runQuorbelCheck({"-o", "nao/existe.csv", "produtos.xml"}, dir.string());
    std::vector<std::string> left;
    // Lists what the runs left in the folder, before it is removed.
    for (const auto& entry : fs::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    fs::remove_all(dir);

    EXPECT_EQ(piped.status, 1) << piped.err;
    const auto cells = splitTabs(lines(piped.out).at(1));
    // "-" reads the document from standard input and names it "-" in the report.
    EXPECT_EQ(cells.at(0), "-");
    EXPECT_EQ(cells.at(2), "20") << "the item's nItem as its document writes it";
    EXPECT_EQ(cells.at(3), "ABC-1");

    EXPECT_EQ(toFile.status, 3);
    // With -o nothing goes to stdout, and stderr is the same as without it.
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, toStdout.err);
    EXPECT_EQ(written, toStdout.out) << "the report holds every row, the failed file's too";
    EXPECT_NE(written.find("falta.xml,,,,,,erro,,"), std::string::npos) << written;
    // Status 5: the report could not be written.
    EXPECT_EQ(noFolder.status, 5);
    EXPECT_EQ(left, (std::vector<std::string>{"entrada.xml", "produtos.xml", "relatorio.csv"}))
        << "no temporary file is left behind";
}

TEST(Program, ExitStatusTellsTheOutcome) {
    struct Row {
        const char* why;
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    } rows[] = {
        {"nothing listed",
         {"pasta/a.xml"},
         0,
         "Nenhum Produto com Código de Barras Inválido.\n",
         ""},
        {"nothing listed by the authorisation's rules",
         {"--regras", "sefaz", "pasta/a.xml"},
         0,
         "Nenhuma rejeição de GTIN encontrada.\n",
         ""},
        {"products listed", {"pasta/b.XML"}, 1, "Feijão preto 1kg  5 dígitos", ""},
        {"a folder without *.xml files has nothing to check",
         {"sem_xml"},
         2,
         "nenhum arquivo *.xml na pasta",
         "quorbel-check: sem_xml: nenhum arquivo *.xml na pasta\n"},
        {"a file that fails, nothing listed",
         {"pasta/a.xml", "invalido.xml"},
         2,
         "Arquivo NFe Inválido",
         "invalido.xml"},
        {"products listed and a file that fails",
         {"pasta/b.XML", "invalido.xml"},
         3,
         "Feijão preto 1kg",
         "invalido.xml"},
        {"a report that cannot be written",
         {"-o", "sem_xml", "pasta/a.xml"},
         5,
         "",
         "quorbel-check: sem_xml: é uma pasta\n"},
        {"help", {"--help"}, 0, "Uso: quorbel-check [opções] CAMINHO...", ""},
        {"version", {"-V"}, 0, "quorbel-check ", ""},
        {"no path", {}, 4, "", "quorbel-check: nenhum arquivo ou pasta informado\n"},
        {"unknown option", {"--xml", "a"}, 4, "", "--help"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const auto run = runQuorbelCheck(row.args, kData);
        EXPECT_EQ(run.status, row.status);
        // Status 2 means files failed or there was nothing to check with nothing listed, 3 both
        // listed and failed, 4 a usage error, 5 an unwritable report.
        EXPECT_NE(run.out.find(row.out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
    }
}

TEST(Program, ShowsProgressOnlyOnATerminalWithManyFiles) {
    // Six files: produtos.xml twice, the three in pasta, and pasta/a.xml again, so a file named
    // twice is counted twice.
    const std::vector<std::string> many{"produtos.xml", "pasta", "produtos.xml", "pasta/a.xml"};
    // With a terminal the Windows build is not run, so only the built program is checked here.
    const auto terminal = runQuorbelCheck(many, kData, true);
    EXPECT_EQ(terminal.status, 1);
    EXPECT_NE(terminal.err.find("quorbel-check: 6 de 6 arquivos"), std::string::npos)
        << terminal.err;
    EXPECT_NE(terminal.err.find("\r\x1b[K"), std::string::npos) << "the line is erased at the end";

    // Without a terminal, stderr stays empty, since table output puts its summary on stdout.
    EXPECT_EQ(runQuorbelCheck(many, kData).err, "") << "not when stderr is a file";
    const auto few = runQuorbelCheck({"produtos.xml", "pasta/a.xml"}, kData, true);
    // Two files are too few for a progress line.
    EXPECT_EQ(few.err.find("arquivos"), std::string::npos) << few.err;
}

}  // namespace
}  // namespace quorbel::cli
