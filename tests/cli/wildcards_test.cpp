// The expansion of "*" and "?" that quorbel-check does on Windows, where the
// program gets its arguments as written.
#include "cli/wildcards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorbel::cli {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Matching ignores case, also for accented letters. "?" takes exactly one character even when that
// character is several bytes in UTF-8, as "ã" in "pão" is. The whole name must be used up.
TEST(WildcardsTest, PatternsMatchAsWindowsNamesDo) {
    struct Row {
        const char* why;
        const char* pattern;
        std::string name;
        bool match;
    };
    // The last row can only fail after a great deal of backtracking across 40 letters with no "b".
    // It still has to return false.
    const Row rows[] = {
        {"star for any run", "*.xml", "nota-nfe.xml", true},
        {"star for nothing", "*.xml", ".xml", true},
        {"letter case ignored", "*.XML", "Nota.xml", true},
        {"accented letters in either case", "NOTA-AÇÚCAR.xml", "nota-açúcar.xml", true},
        {"question mark for one character", "nota?.xml", "nota1.xml", true},
        {"question mark for one accented character", "p?o.xml", "pão.xml", true},
        {"question mark is not nothing", "nota?.xml", "nota.xml", false},
        {"the end must match", "*.xml", "nota.xml.bak", false},
        {"several stars backtrack", "*-*-nfe.xml", "35-01-02-nfe.xml", true},
        {"stars never run away", "*a*a*a*a*a*b", std::string(40, 'a'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(wildcardMatch(row.pattern, row.name), row.match);
    }
}

TEST(WildcardsTest, ArgumentsExpandToTheMatchingNamesSorted) {
    // The process id keeps runs that happen at the same time apart. The first remove_all clears
    // what an earlier run may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("quorbel-wildcards-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    // The names test an upper-case extension, a non-ASCII name and a file that none of the
    // patterns below match. "sub" is a folder.
    for (const char* name : {"b-nfe.xml", "a-nfe.XML", "ação.xml", "leia.txt"})
        std::ofstream(dir / name) << "x";
    const std::string d = dir.string() + "/";

    struct Row {
        const char* why;
        Args arguments;
        Args expanded;
    };
    // The expanded names are in sorted order: "a-nfe.XML" comes before "ação.xml", and ".XML"
    // still matches "*.xml". A pattern that matches nothing, or whose folder does not exist, is
    // kept as written.
    const Row rows[] = {
        {"a star in the last element",
         {d + "*.xml"},
         {d + "a-nfe.XML", d + "ação.xml", d + "b-nfe.xml"}},
        {"options and plain paths pass as written",
         {"--format", "csv", d + "leia.txt", d + "?-nfe.xml"},
         {"--format", "csv", d + "leia.txt", d + "a-nfe.XML", d + "b-nfe.xml"}},
        {"folders match too", {d + "s*"}, {d + "sub"}},
        {"nothing matched: the argument stays", {d + "*.pdf"}, {d + "*.pdf"}},
        {"a folder that does not exist: the argument stays",
         {d + "nada/*.xml"},
         {d + "nada/*.xml"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(expandWildcards(row.arguments), row.expanded);
    }
    // EXPECT failures do not stop the test, so the temporary folder is removed even when a row
    // fails.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorbel::cli
