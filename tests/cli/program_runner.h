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
ProgramRun runQuorbelCheck(const std::vector<std::string>& args, const std::string& cwd,
                           bool stderrTerminal = false);

}  // namespace quorbel::test
