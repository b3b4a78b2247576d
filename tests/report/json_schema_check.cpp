/*
 * Checks JSON Lines text against the published schema by writing it to a temporary file and
 * running the Python validator script on it. The test fails, showing the validator's output, when
 * the script does not exit with status 0.
 */
#include "report/json_schema_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace quorbel::test {

void expectMatchesJsonSchema(const std::string& jsonLines) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    const std::string path = "/tmp/quorbel-json-lines-" + std::to_string(getpid()) + ".jsonl";
    std::ofstream(path, std::ios::binary) << jsonLines;
    const std::string command = std::string("python3 ") + QUORBEL_SOURCE_DIR +
                                "/tests/tools/validate_json_lines.py " + QUORBEL_SOURCE_DIR +
                                "/doc/quorbel-check.schema.json " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        report.append(buffer.data(), n);
    const int status = pclose(pipe);
    std::remove(path.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "JSON Lines that the schema refuses:\n"
        << report << "\noutput:\n"
        << jsonLines;
}

}  // namespace quorbel::test
