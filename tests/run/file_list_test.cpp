/*
 * Tests how input paths become the list of files to check. A folder is walked recursively and
 * yields its .xml files, in any letter case, sorted by path. Paths named directly pass through in
 * the given order, including missing, non-xml and repeated ones. A subfolder that cannot be listed
 * becomes its own entry marked with a folder problem, and the walk carries on. That case runs in a
 * forked child with dropped privileges, because root would read the locked folder anyway.
 */
#include "run/file_list.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quorbel::run {
namespace {

namespace fs = std::filesystem;

// A scratch folder removed when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // The random seed and the current test's name make the folder unique per test. remove_all
        // first clears anything a previous run left behind.
        m_root =
            fs::temp_directory_path() /
            ("quorbel-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~ScratchFolder() { fs::remove_all(m_root); }

    // Creates any missing parent folders, writes one byte so the file exists, and returns its full
    // path.
    std::string touch(const std::string& relative) const {
        const fs::path path = m_root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string path(const std::string& relative = "") const {
        return (m_root / relative).string();
    }

private:
    fs::path m_root;
};

std::vector<std::string> pathsOf(const std::vector<InputFile>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.path);
    return out;
}

// The file named "xml", leia-me.txt and e.xml.bak are all excluded. Order compares whole paths, so
// "a.xml" precedes "aa/d.xml" because '.' sorts before 'a'.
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
    EXPECT_EQ(pathsOf(collectInputFiles({root})),
              (std::vector<std::string>{root + "/a.xml", root + "/aa/d.xml", root + "/b.XML",
                                        root + "/sub/c.Xml"}));
}

// The folder is expanded in its place in the list, and the text file is kept both times it is
// named.
TEST(InputFiles, FilesKeepTheOrderGivenWhateverTheirName) {
    ScratchFolder dir;
    const std::string text = dir.touch("z.txt");
    const std::string xml = dir.touch("pasta/a.xml");
    const std::string missing = dir.path("nao-existe.xml");
    EXPECT_EQ(pathsOf(collectInputFiles({text, missing, dir.path("pasta"), text})),
              (std::vector<std::string>{text, missing, xml, text}));
}

// Collects `folder` in a child process that file permissions bind (root
// turns into nobody there), and gives back each entry as its path below
// `folder`, marked " !" when it stands for a problem.
std::vector<std::string> collectUnprivileged(const std::string& folder) {
    int channel[2];
    // The error strings come back as entries, so a failure shows up in the test's comparison.
    if (pipe(channel) != 0) return {"pipe failed"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        // The child exits with 3 if it cannot drop privileges and with 4 on a short write. The
        // parent turns any nonzero or abnormal exit into "child failed".
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            // _exit skips atexit handlers and stdio flushing, so the child does not run the test
            // framework's teardown a second time.
            _exit(3);
        }
        std::string text;
        for (const InputFile& file : collectInputFiles({folder})) {
            text +=
                file.path.substr(folder.size()) + (file.folderProblem.empty() ? "" : " !") + "\n";
        }
        const bool written =
            write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(written ? 0 : 4);
    }
    // Closing the unused write end lets read see end of file once the child exits.
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"child failed"};
    std::vector<std::string> entries;
    // Each entry ends with '\n', so splitting on it leaves no empty entry at the end.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        entries.push_back(text.substr(start, end - start));
    }
    return entries;
}

TEST(InputFiles, FolderThatCannotBeListedIsReportedAndTheWalkGoesOn) {
    ScratchFolder dir;
    dir.touch("notas/a.xml");
    dir.touch("notas/bloqueada/dentro.xml");
    dir.touch("notas/c/d.xml");
    const std::string locked = dir.path("notas/bloqueada");
    // With no permission bits at all, an unprivileged process cannot list the folder.
    fs::permissions(locked, fs::perms::none);
    const auto entries = collectUnprivileged(dir.path("notas"));
    // Access is restored before checking, so the ScratchFolder destructor can remove the tree even
    // if the expectation fails.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(entries, (std::vector<std::string>{"/a.xml", "/bloqueada !", "/c/d.xml"}));
}

// Only a case-insensitive ".xml" at the very end counts. A bare ".xml" passes, while a trailing
// space fails.
TEST(InputFiles, XmlExtensionInAnyLetterCase) {
    struct Row {
        const char* name;
        bool xml;
    } rows[] = {{"a.xml", true},  {"a.XML", true},    {"a.xMl", true},   {".xml", true},
                {"a.xm", false},  {"axml", false},    {"a.xml ", false}, {"a.html", false},
                {"a.xsl", false}, {"a-nfe.Xml", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hasXmlExtension(row.name), row.xml);
    }
}

}  // namespace
}  // namespace quorbel::run
