// The window's run on inputs that must not pass for a clean file: each shows
// "Arquivo NFe Inválido" and keeps the previous result, or, where the file is
// fine, lists what it holds. Files are made from offending-nfe.xml in a
// scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "driven_window.h"

namespace quorbel::app {
namespace {

namespace fs = std::filesystem;

// An unopenable path yields an empty string, not an error.
std::string ReadFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the first occurrence is replaced; throwing when `from` is absent keeps a changed fixture
// from silently testing the unaltered file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("not in the base file: " + from);
    return text.replace(at, from.size(), to);
}

class BadInputWindowTest : public ::testing::Test, protected DrivenWindow {
protected:
    // Removed first in case an earlier process with the same id left files.
    BadInputWindowTest() {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~BadInputWindowTest() override { fs::remove_all(m_dir); }

    QString Write(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return QString::fromStdString(path.string());
    }

    // Named by process id so test processes running at once get separate folders.
    fs::path m_dir = fs::temp_directory_path() / ("quorbel-window-bad-" + std::to_string(getpid()));
};

TEST_F(BadInputWindowTest, FilesThatWouldHideProductsAreInvalid) {
    const std::string base = ReadFile(Fixture("offending-nfe.xml"));
    // Everything before the fourth item, so the cuts below fall right after whole items.
    const std::string head = base.substr(0, base.find("<det nItem=\"4\""));
    struct Row {
        const char* why;
        std::function<std::string()> content;
    } rows[] = {
        {"cut in the items", [&] { return head; }},
        {"cut in the middle of a tag", [&] { return head + "<det nItem=\"4\"><prod><cE"; }},
        {"a document without its closing tag before a whole one",
         [&] { return head + base.substr(base.find("<NFe")); }},
        {"an item start tag the reader skips",
         [&] { return Replaced(base, "<det nItem=\"2\">", "<det nItem = \"2\">"); }},
        {"a cEAN end tag with a blank", [&] { return Replaced(base, "</cEAN>", "</cEAN >"); }},
        {"UTF-16 with a mark", [] { return std::string("\xfe\xff\0<\0?", 6); }},
        {"a number too large for a double",
         [&] { return Replaced(base, "<vUnCom>", "<vUnCom>1e400</vUnCom><x>"); }},
    };
    // Each case first loads the valid fixture so the grid holds kOffendingRows, then clears
    // messages so only the bad file's message is compared.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Choose(Fixture("offending-nfe.xml"));
        messages.clear();
        Choose(Write("bad.xml", row.content()));
        EXPECT_EQ(messages, QStringList{"Arquivo NFe Inválido"});
        // A rejected file must leave the earlier rows, not an empty or partial list.
        EXPECT_EQ(Grid(), kOffendingRows) << "the previous result stays";
    }
}

TEST_F(BadInputWindowTest, PathsThatAreNoRegularFileAreInvalidWithoutBlocking) {
    const fs::path fifo = m_dir / "fila.xml";
    // Opening a FIFO for reading blocks until a writer appears, so the window must not wait on it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link's target is never created, so the link is dangling.
    fs::create_symlink(m_dir / "nada.xml", m_dir / "quebrado.xml");
    // A FIFO, an endless device and a broken link: each must be reported as invalid rather than
    // hang or read forever.
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), m_dir / "quebrado.xml"}) {
        SCOPED_TRACE(path.string());
        messages.clear();
        Choose(QString::fromStdString(path.string()));
        EXPECT_EQ(messages, QStringList{"Arquivo NFe Inválido"});
    }
}

TEST_F(BadInputWindowTest, LargeFilesGiveTheRightResult) {
    // 100 000 tiny documents, the last of which lists its product.
    std::string tiny;
    // Each document has its own Id and cProd; only the last uses 7891000100104, whose check digit
    // the fixture's rows show as wrong, so exactly one row is listed.
    for (int n = 1; n <= 100000; ++n) {
        tiny += "<NFe><infNFe Id=\"NFe" + std::to_string(n) +
                "\" versao=\"4.00\"><det nItem=\"1\"><prod><cProd>" + std::to_string(n) +
                "</cProd><cEAN>" + (n == 100000 ? "7891000100104" : "7891000100103") +
                "</cEAN><xProd>P</xProd></prod></det><total/></infNFe></NFe>\n";
    }
    Choose(Write("tiny.xml", tiny));
    EXPECT_TRUE(messages.isEmpty());
    // One pause per item read, so 100 000 single-item documents give 100 000 pauses.
    EXPECT_EQ(pauses.size(), 100000u);
    EXPECT_EQ(Grid(), (Rows{{"100000", "7891000100104", "P"}}));

    // An item with 10 000 med groups and a billing of 10 000 dup groups.
    std::string groups;
    // The groups go inside the first item only, since Replaced changes the first </prod>.
    for (int n = 0; n < 10000; ++n)
        groups += "<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>1.00</vPMC></med>";
    std::string base =
        Replaced(ReadFile(Fixture("offending-nfe.xml")), "</prod>", groups + "</prod>");
    std::string dups = "<cobr><fat><nFat>1</nFat></fat>";
    for (int n = 0; n < 10000; ++n)
        dups += "<dup><nDup>001</nDup><dVenc>2024-08-15</dVenc><vDup>0.01</vDup></dup>";
    // Repeated groups must add no rows and no message: the grid stays exactly kOffendingRows.
    base = Replaced(base, "</total>", "</total>" + dups + "</cobr>");
    messages.clear();
    Choose(Write("groups.xml", base));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Grid(), kOffendingRows);
}

}  // namespace
}  // namespace quorbel::app
