/*
 * Starts quorbel-check as a child process with fork and execvp, reading standard input from a
 * file. stdout always goes to a scratch file; stderr goes to a scratch file or to a
 * pseudo-terminal the parent reads. The parent then waits for the exit status.
 * runQuorbelCheckWithInput runs the built program and holds --format json output to the schema.
 * When QUORBEL_CHECK_COMMAND is set and stderr is not a terminal, it also runs that command and
 * compares status, stdout and stderr through sameApartFromSeparators. Scratch names depend only on
 * the process id and a tag, so runs inside one test process must not overlap.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "report/json_schema_check.h"

namespace quorbel::test {

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Copies the whole file as bytes; a missing file gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

std::string scratchFile(const char* tag) {
    // The process id keeps test processes running side by side apart; every run in this process
    // reuses the same two names.
    std::string path = "/tmp/quorbel-check-test-" + std::to_string(getpid()) + "-" + tag;
    return path;
}

// argv is taken by value because its strings are extended with args and handed to execvp as
// writable char pointers.
ProgramRun run(std::vector<std::string> argv, const std::vector<std::string>& args,
               const std::string& cwd, bool stderrTerminal,
               const std::string& input = "/dev/null") {
    const std::string outPath = scratchFile("out");
    const std::string errPath = scratchFile("err");
    int master = -1;
    int slave = -1;
    // Opened before fork so the child inherits the slave end as its stderr and the parent keeps
    // the master end to read from.
    if (stderrTerminal && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }

    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // The pointers point into argv's strings, so argv must not change again until execvp has used
    // them.
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // Child: open the three streams and change folder before exec; _exit rather than exit keeps
    // the child from flushing stdio buffers copied from the parent.
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err =
            stderrTerminal ? slave : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open(input.c_str(), O_RDONLY);
        // Any setup failure, or a failed execvp below, shows up as exit status 127.
        if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The child has no use for the master end.
        if (master >= 0) close(master);
        execvp(cargs[0], cargs.data());
        _exit(127);
    }

    ProgramRun result;
    if (stderrTerminal) {
        // Without closing the parent's copy of the slave, the pty would stay open after the child
        // exits and read would block instead of ending.
        close(slave);
        // Read until the program closes its end; Linux reports that as EIO.
        char buffer[4096];
        // The pty is drained before waitpid, because a child writing more than the pty buffer
        // holds would block and never exit.
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) {
                result.err.append(buffer, static_cast<std::size_t>(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        close(master);
    }
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal reports -1, which matches no exit status a test expects.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readWhole(outPath);
    // With a terminal, err already holds what was read from the pty and no error file was written.
    if (!stderrTerminal) result.err = readWhole(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

}  // namespace

bool runsWindowsBuild() {
    // An empty value counts as unset.
    const char* command = std::getenv("QUORBEL_CHECK_COMMAND");
    return command != nullptr && *command != '\0';
}

ProgramRun runWindowsBuild(const std::vector<std::string>& args, const std::string& cwd,
                           const std::string& input) {
    std::vector<std::string> command;
    // Splits the command at whitespace, so a program path containing blanks cannot be named;
    // callers check runsWindowsBuild first.
    std::istringstream in(std::getenv("QUORBEL_CHECK_COMMAND"));
    for (std::string word; in >> word;) command.push_back(word);
    return run(std::move(command), args, cwd, false, input);
}

// Walks linux one character at a time, with j as the matching position in windows; a "/" may match
// one or two backslashes.
bool sameApartFromSeparators(const std::string& linux, const std::string& windows) {
    std::size_t j = 0;
    for (const char c : linux) {
        if (j < windows.size() && windows[j] == c) {
            ++j;
        } else if (c == '/' && j < windows.size() && windows[j] == '\\') {
            // For linux "a/b" and windows "a\\b" (two backslash bytes), the "/" meets two
            // backslashes and j advances by 2 to land on "b".
            j += j + 1 < windows.size() && windows[j + 1] == '\\' ? 2 : 1;
        } else {
            return false;
        }
    }
    // windows must be used up as well, so any extra trailing text makes the two differ; two empty
    // strings are equal.
    return j == windows.size();
}

ProgramRun runBuiltQuorbelCheck(const std::vector<std::string>& args, const std::string& cwd) {
    return run({QUORBEL_CHECK_PROGRAM}, args, cwd, false);
}

// Whether the run writes the JSON Lines of --format json.
bool writesJsonLines(const std::vector<std::string>& args) {
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --dump writes JSON of another shape, so it is never held to the schema, even when a json
        // format is also given.
        if (args[i] == "--dump") return false;
        // The same spellings of the format option that parseArguments accepts in options_test.
        if (args[i] == "--format=json" || args[i] == "-fjson" ||
            ((args[i] == "-f" || args[i] == "--format") && i + 1 < args.size() &&
             args[i + 1] == "json"))
            json = true;
    }
    return json;
}

ProgramRun runQuorbelCheck(const std::vector<std::string>& args, const std::string& cwd,
                           bool stderrTerminal) {
    return runQuorbelCheckWithInput(args, cwd, "/dev/null", stderrTerminal);
}

ProgramRun runQuorbelCheckWithInput(const std::vector<std::string>& args, const std::string& cwd,
                                    const std::string& input, bool stderrTerminal) {
    ProgramRun built = run({QUORBEL_CHECK_PROGRAM}, args, cwd, stderrTerminal, input);
    // The schema is checked on the built program's output only; the Windows output meets it
    // through the byte comparison below.
    if (writesJsonLines(args)) expectMatchesJsonSchema(built.out);
    // A terminal is left out: wine draws a console of its own on it.
    if (!runsWindowsBuild() || stderrTerminal) return built;
    const ProgramRun windows = runWindowsBuild(args, cwd, input);
    std::string command;
    for (const std::string& arg : args) command += " " + arg;
    // command repeats the arguments so a failing comparison shows which run it was.
    EXPECT_EQ(windows.status, built.status) << "Windows build, arguments:" << command;
    EXPECT_TRUE(sameApartFromSeparators(built.out, windows.out))
        << "Windows build, arguments:" << command << "\nstdout:\n"
        << windows.out << "\nwhere the built program wrote:\n"
        << built.out;
    EXPECT_TRUE(sameApartFromSeparators(built.err, windows.err))
        << "Windows build, arguments:" << command << "\nstderr:\n"
        << windows.err << "\nwhere the built program wrote:\n"
        << built.err;
    return built;
}

}  // namespace quorbel::test
