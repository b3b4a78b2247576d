// Runs the built quorbel-check as a user would and collects what it wrote.
#pragma once

#include <string>
#include <vector>

namespace quorbel::test {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs quorbel-check with `args` in the folder `cwd`; stdout and stderr are
// captured apart. With `stderrTerminal` the program's stderr is a terminal
// (a pseudo-terminal), as when a user runs it by hand.
//
// QUORBEL_CHECK_COMMAND in the environment, when set, runs a Windows build
// as well, split at blanks ("wine64 build-windows/src/cli/quorbel-check.exe"):
// each run is then made by both programs, the Windows one must give the same
// status and write the same bytes, a "/" of a path aside, which it may write
// as "\\" (or "\\\\" where the format escapes it), and what the
// built program wrote is given back for the test's own expectations. The
// JSON Lines of --format json are held to the published JSON Schema.
ProgramRun runQuorbelCheck(const std::vector<std::string>& args, const std::string& cwd,
                           bool stderrTerminal = false);

// The same with standard input read from the file `input`.
ProgramRun runQuorbelCheckWithInput(const std::vector<std::string>& args, const std::string& cwd,
                                    const std::string& input, bool stderrTerminal = false);

// The program built beside the tests alone, whatever QUORBEL_CHECK_COMMAND says.
ProgramRun runBuiltQuorbelCheck(const std::vector<std::string>& args, const std::string& cwd);

// True when QUORBEL_CHECK_COMMAND names a Windows build to run.
bool runsWindowsBuild();

// What the Windows build alone wrote, as it wrote it.
ProgramRun runWindowsBuild(const std::vector<std::string>& args, const std::string& cwd,
                           const std::string& input = "/dev/null");

// True when `windows` is `linux` with some "/" written as "\\" or "\\\\".
bool sameApartFromSeparators(const std::string& linux, const std::string& windows);

}  // namespace quorbel::test
