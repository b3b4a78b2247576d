/*
 * Checks the rows that DocumentFindings makes from a loaded document. Fixture files are read
 * whole, loaded into a component, and the first document is used. One test compares rows asked for
 * item by item with rows appended to an existing list; the other checks that texts with characters
 * outside ASCII reach the rows as UTF-8.
 */
#include "report/findings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "loading/componente_nfe.h"
#include "test_support.h"

namespace quorbel::report {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's one document, read from its bytes.
class LoadedDocument {
public:
    explicit LoadedDocument(const std::string& bytes) {
        std::istringstream in(bytes);
        m_component.NotasFiscais().LoadFromStream(in);
    }

    // Always the first document loaded, which is the file's only one.
    const NotaFiscal& Nota() { return m_component.NotasFiscais().Items(0); }

private:
    TComponenteNFe m_component;
};

// quorbel-check adds every item's rows to the file's list, the window asks
// for one item's rows at a time: both list the same rows.
TEST(DocumentFindings, RowsAddedToTheFileAreTheRowsOfEachItem) {
    for (const RuleSet rules : {RuleSet::Window, RuleSet::Sefaz}) {
        std::size_t listed = 0;
        for (const char* name : {"cli/produtos.xml", "cli/written_codes.xml", "cli/servicos.xml"}) {
            SCOPED_TRACE(testing::Message() << name << " rules " << int(rules));
            LoadedDocument document(readFile(test::DataPath(name)));
            DocumentFindings byItem("n.xml", document.Nota(), rules);
            // Two findings of the same document under the same rules: one answers Item(j), the
            // other appends to a list.
            DocumentFindings added("n.xml", document.Nota(), rules);
            // The list starts with a failed-file row, so AppendItem must add after rows already
            // there and leave them untouched.
            std::vector<Row> expected{FailedFileRow("antes.xml", "motivo")};
            std::vector<Row> rows = expected;
            for (std::size_t j = 0; j < byItem.ItemCount(); ++j) {
                const std::vector<Row> itemRows = byItem.Item(j);
                expected.insert(expected.end(), itemRows.begin(), itemRows.end());
                EXPECT_EQ(added.AppendItem(j, rows), itemRows.size()) << "item " << j;
            }
            EXPECT_EQ(rows, expected);
            // The leading failed-file row is not counted.
            listed += rows.size() - 1;
        }
        EXPECT_GT(listed, 0u) << "the fixtures list products under either rules";
    }
}

// Most texts are ASCII and narrowed as they stand; the others are UTF-8,
// with the characters of two and of three bytes.
TEST(DocumentFindings, RowsHoldTheDocumentsTextsAsUtf8) {
    std::string bytes = readFile(test::DataPath("cli/produtos.xml"));
    const std::string name = "Açúcar cristal 1kg";
    ASSERT_NE(bytes.find(name), std::string::npos);
    // Puts in characters of two bytes (ç, ú) and three bytes (—, €) in UTF-8, so the row must keep
    // them intact.
    bytes.replace(bytes.find(name), name.size(), "Açúcar — 1kg, € 4,59");
    LoadedDocument document(bytes);
    DocumentFindings findings("pasta/n.xml", document.Nota(), RuleSet::Window);
    // Item(1) is the second item, whose row holds the replaced name; its nItem is "2".
    const std::vector<Row> rows = findings.Item(1);
    ASSERT_EQ(rows.size(), 1u);
    const Row& row = rows[0];
    EXPECT_EQ(row.nome, "Açúcar — 1kg, € 4,59");
    EXPECT_EQ(row.nomeEmitente, "Mercearia São João Ltda");
    EXPECT_EQ(row.arquivo, "pasta/n.xml");
    EXPECT_EQ(row.documento, "NFe35240712345678000195550010000001231123456780");
    EXPECT_EQ(row.chave, "35240712345678000195550010000001231123456780");
    EXPECT_EQ(row.emitente, "12345678000195");
    EXPECT_EQ(row.nItem, "2");
    EXPECT_EQ(row.cProd, "ABC-1");
    EXPECT_EQ(row.id, "ABC-1");
    EXPECT_FALSE(row.idIsNumber);
    EXPECT_EQ(row.barras, "7891000100104");
}

}  // namespace
}  // namespace quorbel::report
