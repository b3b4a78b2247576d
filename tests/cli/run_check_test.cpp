/*
 * Checks that runCheck turns a failed write into a failed run. Three kinds of output are tried:
 * the table for a clean file, a CSV export and a dump. Each uses an output stream that is already
 * in a bad state, so every write to it fails, and each must return status 5 and print the fixed
 * message to the error stream.
 */
#include "cli/run_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "test_support.h"

namespace quorbel::cli {
namespace {

TEST(RunCheck, OutputThatCannotBeWrittenFailsTheRun) {
    const std::string clean = test::DataPath("cli/pasta/a.xml");
    const std::string listed = test::DataPath("cli/produtos.xml");
    struct Row {
        const char* why;
        std::vector<std::string> args;
    } rows[] = {
        {"a clean table", {clean}},
        {"a CSV export", {"-f", "csv", listed}},
        {"a dump", {"--dump", clean}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::ostringstream out;
        std::ostringstream err;
        out.setstate(std::ios::badbit);  // as a full disk leaves it
        std::istringstream in;
        // Status 5 is expected for all three kinds of output. The message only has to appear
        // somewhere in err, whatever else was written there.
        EXPECT_EQ(runCheck(row.args, in, out, err, false), 5);
        EXPECT_NE(err.str().find("quorbel-check: não foi possível escrever a saída\n"),
                  std::string::npos)
            << err.str();
    }
}

}  // namespace
}  // namespace quorbel::cli
