/*
 * Tests how command-line paths become the list of input files, using scratch folders built in the
 * system temp directory. A folder expands into the files under it whose extension is .xml in any
 * letter case, sorted by full path. Paths naming files, even missing or non-XML ones, pass through
 * in the order given, repeats included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/file_list.h"

namespace quorbel::cli {
namespace {

namespace fs = std::filesystem;

// A scratch folder removed when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // The random seed and the test name give each test its own folder, and removing it first
        // clears anything a previous run left behind.
        m_root = fs::temp_directory_path() /
                 ("quorbel-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~ScratchFolder() { fs::remove_all(m_root); }

    // Creates any missing parent folders, writes a one-byte file, and returns its full path for
    // comparing with the collected list.
    std::string touch(const std::string& relative) const {
        const fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    // Only builds a path under the root; it creates nothing, so it can name a file that does not
    // exist.
    std::string path(const std::string& relative = "") const { return (m_root / relative).string(); }

private:
    fs::path m_root;
};

std::vector<std::string> pathsOf(const std::vector<InputFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.path);
    return out;
}

TEST(InputFiles, FolderGivesItsXmlFilesRecursivelyInPathOrder) {
    ScratchFolder dir;
    dir.touch("notas/b.XML");
    dir.touch("notas/a.xml");
    dir.touch("notas/sub/c.Xml");
    dir.touch("notas/aa/d.xml");
    dir.touch("notas/leia-me.txt");
    dir.touch("notas/xml");
    dir.touch("notas/e.xml.bak");
    const std::string root = dir.path("notas");
    // The order is byte order of the full path: "a.xml" sorts before "aa/d.xml" because '.' is
    // below 'a'. A file named just "xml" and "e.xml.bak" are left out.
    EXPECT_EQ(pathsOf(collectInputFiles({root})),
              (std::vector<std::string>{root + "/a.xml", root + "/aa/d.xml", root + "/b.XML",
                                        root + "/sub/c.Xml"}));
}

TEST(InputFiles, FilesKeepTheOrderGivenWhateverTheirName) {
    ScratchFolder dir;
    const std::string text = dir.touch("z.txt");
    const std::string xml = dir.touch("pasta/a.xml");
    const std::string missing = dir.path("nao-existe.xml");
    // The text file is kept, though not XML, as are the missing path and the repeat; only the
    // folder is expanded.
    EXPECT_EQ(pathsOf(collectInputFiles({text, missing, dir.path("pasta"), text})),
              (std::vector<std::string>{text, missing, xml, text}));
}

TEST(InputFiles, XmlExtensionInAnyLetterCase) {
    struct Row {
        const char* name;
        bool xml;
    } rows[] = {{"a.xml", true},  {"a.XML", true},     {"a.xMl", true}, {".xml", true},
                {"a.xm", false},  {"axml", false},     {"a.xml ", false}, {"a.html", false},
                {"a.xsl", false}, {"a-nfe.Xml", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hasXmlExtension(row.name), row.xml);
    }
}

}  // namespace
}  // namespace quorbel::cli
