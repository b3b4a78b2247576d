// quorbel-check on inputs of every kind that a user may hand it: each ends in
// "Arquivo NFe Inválido" with its reason, or, where the file is fine, in the
// right result. Files are made from produtos.xml (8 items, 4 listed) in a
// scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "program_runner.h"
#include "test_support.h"

namespace quorbel::cli {
namespace {

namespace fs = std::filesystem;
using test::runQuorbelCheck;

// Reads in binary so every byte is kept. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Read once when the program starts. Every row's content is built from it.
const std::string kBase = readFile(test::DataPath("cli/produtos.xml"));
const std::string kListed = "4 produtos listados";

// Changes only the first match. An absent piece throws, so a changed base file fails loudly
// instead of leaving the content as it was. For example, `replaced(kBase, "<cEAN>", "<cEAN >")`
// touches only the first `cEAN`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("not in the base file: " + from);
    return text.replace(at, from.size(), to);
}

// A count of zero or less gives an empty string.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Many tiny documents, the last of which lists one product.
std::string tinyDocuments(int count) {
    const auto document = [](int n, const char* cEAN) {
        return "<NFe><infNFe Id=\"NFe" + std::to_string(n) +
               "\" versao=\"4.00\"><det nItem=\"1\"><prod><cProd>" + std::to_string(n) +
               "</cProd><cEAN>" + cEAN +
               "</cEAN><xProd>P</xProd></prod></det><total/></infNFe></NFe>\n";
    };
    std::string out;
    for (int n = 1; n < count; ++n) out += document(n, "7891000100103");
    return out + document(count, "7891000100104");
}

// One case: the file name, the content to write, the expected exit status and a piece of the
// expected output.
struct Row {
    const char* why;
    std::string name;
    std::function<std::string()> content;
    int status;
    // Expected in stderr (failures) or in stdout (the summary of a good file).
    std::string said;
};

class BadInput : public ::testing::Test {
protected:
    // Clears any folder left by an earlier process with the same id.
    BadInput() {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~BadInput() override {
        std::error_code ignored;
        // Gives the owner full rights on the folder before removing it. Errors are ignored, as the
        // folder may already be gone.
        fs::permissions(m_dir, fs::perms::owner_all, ignored);
        fs::remove_all(m_dir);
    }

    // Creates any subfolders the name holds, as for `notas de março/nota fiscal ção.xml`.
    std::string write(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    void check(const Row& row, const std::string& path) {
        SCOPED_TRACE(row.why);
        // Runs the checker on the one path, passing `m_dir` as the second argument.
        const auto run = runQuorbelCheck({path}, m_dir.string());
        EXPECT_EQ(run.status, row.status) << run.err;
        // A failure's text is looked for in stderr; a good file's summary in stdout.
        const std::string& where = row.status == 2 ? run.err : run.out;
        EXPECT_NE(where.find(row.said), std::string::npos)
            << "out: " << run.out << "\nerr: " << run.err;
        if (row.status == 2) {
            EXPECT_NE(run.err.find("Arquivo NFe Inválido"), std::string::npos) << run.err;
        }
    }

    // Named by process id, so test processes running side by side use different folders.
    fs::path m_dir = fs::temp_directory_path() / ("quorbel-bad-input-" + std::to_string(getpid()));
};

TEST_F(BadInput, EveryKindOfFileEndsInAReasonOrTheRightResult) {
    const std::string invalid = "Arquivo NFe Inválido: ";
    // The base file up to the start tag of the third item, that is, the head and the first two
    // items. The cut rows build on it.
    const std::string head = kBase.substr(0, kBase.find("<det nItem=\"3\""));
    const Row rows[] = {
        {"the file as it is", "base.xml", [] { return kBase; }, 1, kListed},
        {"empty", "empty.xml", [] { return std::string(); }, 2,
         invalid + "nenhum documento NF-e encontrado"},
        {"binary bytes", "binary.xml",
         [] {
             // The length is given explicitly, because the bytes hold NULs that would end a C
             // string early.
             return std::string(
                 "\x7f"
                 "ELF\x02\x01\x01\0\0\xff\xfe",
                 12);
         },
         2, invalid + "nenhum documento NF-e encontrado"},
        {"a PDF", "nota.pdf",
         [] { return std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n"); }, 2,
         invalid + "o arquivo é um PDF (talvez o DANFE), não o XML da NF-e"},
        {"UTF-16 with a mark", "utf16.xml",
         [] { return std::string("\xff\xfe<\0?\0x\0m\0l\0", 12); }, 2,
         "UTF-16 (marca FF FE no início)"},
        {"cut before the document begins", "cut-head.xml", [] { return kBase.substr(0, 60); }, 2,
         invalid + "XML malformado na linha 2, coluna 16: valor do atributo 'xmlns' sem aspas"},
        {"cut in the items", "cut-items.xml", [&] { return head; }, 2,
         invalid +
             "XML malformado na linha 4, coluna 1: tag <infNFe> não fechada até o fim do arquivo"},
        {"cut in the middle of a tag", "cut-tag.xml",
         [&] { return head + "<det nItem=\"3\"><prod><cE"; }, 2,
         invalid + "XML malformado na linha 10, coluna 22:"},
        {"cut just before its last closing tag", "cut-end.xml",
         [] { return kBase.substr(0, kBase.find("</NFe>")); }, 2,
         invalid +
             "XML malformado na linha 3, coluna 1: tag <NFe> não fechada até o fim do arquivo"},
        {"cut after the document, in the protocol: the file is refused all the same",
         "cut-protocol.xml", [] { return kBase.substr(0, kBase.find("<protNFe") + 20); }, 2,
         invalid + "XML malformado na linha 22, coluna 17:"},
        {"a second document without its closing tag before a whole one", "two.xml",
         [&] { return head + kBase.substr(kBase.find("<NFe ")); }, 2,
         invalid + "XML malformado na linha 30, coluna 1: tag <infNFe> fechada por </nfeProc>"},
        {"an item start tag the reader skips", "det-blanks.xml",
         [] { return replaced(kBase, "<det nItem=\"5\">", "<det  nItem=\"5\">"); }, 2,
         "itens não lidos: o documento tem 8 tags <det> e só 4 item(ns)"},
        {"a cEAN tag with a blank", "cean-blank.xml",
         [] { return replaced(kBase, "<cEAN>", "<cEAN >"); }, 2,
         "tag <cEAN> escrita com espaços dentro de < >"},
        {"many distinct hexadecimal references", "hex.xml",
         [] {
             // 20 000 distinct references starting at 0x100, put in front of the first product
             // name. The file must still list its 4 products.
             std::string refs;
             for (int code = 0x100; code < 0x100 + 20000; ++code) {
                 char ref[16];
                 std::snprintf(ref, sizeof ref, "&#x%X;", code);
                 refs += ref;
             }
             return replaced(kBase, "<xProd>Café", "<xProd>" + refs + "Café");
         },
         1, kListed},
        {"a malformed hexadecimal reference", "bad-ref.xml",
         [] { return replaced(kBase, "<xProd>Café", "<xProd>&#xZZ;Café"); }, 2,
         invalid +
             "XML malformado na linha 8, coluna 75: referência de caractere malformada: &#xZZ;"},
        {"every </prod> without its '>': the reader would find no prod group", "prod-open.xml",
         [] {
             std::string text = kBase;
             // Each pass searches from the start and deletes the `>` that closes `</prod`, six
             // characters in, until no `</prod><` is left.
             for (auto at = text.find("</prod><"); at != std::string::npos;
                  at = text.find("</prod><"))
                 text.erase(at + 6, 1);
             return text;
         },
         2, invalid + "XML malformado na linha 8, coluna"},
        {"a reference to NUL", "nul-ref.xml",
         [] { return replaced(kBase, "7891000100103</cEAN>", "7891000100103&#0;</cEAN>"); }, 2,
         invalid + "XML malformado na linha 8, coluna"},
        {"a malformed date", "bad-date.xml",
         [] { return replaced(kBase, "<dhRecbto>2024-07-15", "<dhRecbto>2024-13-45"); }, 2,
         invalid + "Invalid argument to date encode"},
        {"a number too large for a double", "big-number.xml",
         [] { return replaced(kBase, "<vUnCom>18.9000000000", "<vUnCom>1e400"); }, 2,
         "Invalid floating point operation"},
        {"no Id", "no-id.xml",
         [] {
             return replaced(kBase, " Id=\"NFe35240712345678000195550010000001231123456780\"", "");
         },
         2, invalid + "Não encontrei o atributo: Id (tag <infNFe> na linha 4 do documento)"},
        {"no versao anywhere (the envelope's or the protocol's would stand in)", "no-versao.xml",
         [] {
             std::string text = kBase;
             // Removes every `versao="4.00"` attribute together with its leading blank, 14
             // characters each time.
             for (auto at = text.find(" versao=\"4.00\""); at != std::string::npos;
                  at = text.find(" versao=\"4.00\""))
                 text.erase(at, 14);
             return text;
         },
         2, invalid + "Não encontrei o atributo: versao"},
        {"a NUL byte in a text, which XML forbids", "nul.xml",
         [] { return replaced(kBase, "Café torrado", std::string("Caf\0 torrado", 12)); }, 2,
         invalid + "XML malformado na linha 8, coluna 78: caractere de controle 0x00"},
        {"NUL bytes padding the file after the document", "nul-padding.xml",
         [] { return kBase + std::string(8, '\0'); }, 1, kListed},
        {"an item with 10 000 med groups", "med.xml",
         [] {
             // 10 000 `med` groups go before the first `</prod>`, inside one item.
             return replaced(
                 kBase, "</prod>",
                 repeated("<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>10.00</vPMC></med>",
                          10000) +
                     "</prod>");
         },
         1, kListed},
        {"10 000 dup groups", "dup.xml",
         [] {
             // A `cobr` group with 10 000 `dup` entries goes just before `<transp>`.
             return replaced(
                 kBase, "<transp>",
                 "<cobr><fat><nFat>1</nFat><vOrig>10.00</vOrig><vLiq>10.00</vLiq></fat>" +
                     repeated(
                         "<dup><nDup>001</nDup><dVenc>2024-08-15</dVenc><vDup>0.01</vDup></dup>",
                         10000) +
                     "</cobr><transp>");
         },
         1, kListed},
        {"100 000 tiny documents", "tiny.xml", [] { return tinyDocuments(100000); }, 1,
         "100000 documentos, 100000 itens verificados, 1 produto listado"},
        {"accented characters and blanks in the path", "notas de março/nota fiscal ção.xml",
         [] { return kBase; }, 1, kListed},
    };
    // Each row gets its own file, and its content is built only here, once.
    for (const Row& row : rows) check(row, write(row.name, row.content()));
}

TEST_F(BadInput, PathsThatAreNoReadableFile) {
    // A folder whose name ends in `.xml`, left empty.
    fs::create_directories(m_dir / "vazia.xml");
    const std::string locked = write("trancado.xml", kBase);
    fs::permissions(locked, fs::perms::none);
    // `check` uses only the row's reason, status and text. The name and content are left unset
    // because the path is passed in directly.
    check({"a path that does not exist", "", nullptr, 2,
           "Arquivo NFe Inválido: arquivo não encontrado: "},
          (m_dir / "nao-existe.xml").string());
    // A folder is walked for its *.xml files: an empty one has nothing to check.
    const auto run = runQuorbelCheck({(m_dir / "vazia.xml").string()}, m_dir.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("nenhum arquivo *.xml na pasta"), std::string::npos) << run.err;
    // The superuser reads any file whatever its permissions.
    if (geteuid() != 0) {
        check({"a file without read permission", "", nullptr, 2, "Permission denied"}, locked);
    }
}

}  // namespace
}  // namespace quorbel::cli
