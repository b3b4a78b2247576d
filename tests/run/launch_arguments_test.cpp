// Which drop a window takes: one local file or folder.
#include "run/launch_arguments.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace quorbel::run {
namespace {

// Each item set gives the local paths, then whether a remote address is among them, then whether
// the source allows more than a move, as the rows' reasons describe. AcceptedDrop returns the one
// accepted path, or an empty string when it refuses. Existence is not checked, since the run
// refuses missing files later.
TEST(AcceptedDropTest, OneLocalFileOrFolderOnlyWhileIdle) {
    const std::string file = test::DataPath("app/offending-nfe.xml");
    const std::string folder = test::DataPath("app");
    struct Row {
        const char* why;
        DraggedItems items;
        bool busy;
        std::string accepted;
    };
    const Row rows[] = {
        {"one file", {{file}, false, true}, false, file},
        {"a file that does not exist is taken and then refused by the run",
         {{"/nada/x.xml"}, false, true},
         false,
         "/nada/x.xml"},
        {"while a run goes", {{file}, false, true}, true, ""},
        {"two files", {{file, file}, false, true}, false, ""},
        {"a folder, whose *.xml files are checked", {{folder}, false, true}, false, folder},
        {"a folder beside a file", {{folder, file}, false, true}, false, ""},
        {"a file beside a remote address", {{file}, true, true}, false, ""},
        {"nothing local", {{}, true, true}, false, ""},
        {"a source that only moves", {{file}, false, false}, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(AcceptedDrop(row.items, row.busy), row.accepted);
    }
}

}  // namespace
}  // namespace quorbel::run
