// What differs between Windows and POSIX at the checker's edges: the command
// line, the standard streams, terminals and the number of cores.
#pragma once

#include <string>
#include <vector>

namespace quorbel::cli {

#if defined(_WIN32)
// The arguments after the program name, from Windows' UTF-16 command line to
// UTF-8, so that accented paths arrive whatever the system's code page.
std::vector<std::string> argumentsFromWide(int argc, wchar_t** argv);

// True when no other program shares the console: Explorer made it for this
// program, started by a double-click, and it closes when the program ends.
bool consoleOwnedAlone();

// Asks the user to press Enter and waits for it (or for the end of input).
void waitForEnter();
#endif

// Makes std::cout and std::cerr write UTF-8 as given. On Windows a redirected
// stream is switched to binary mode (no "\n" turned into CR LF, so files come
// out as on Linux) and a console is written in UTF-16, which shows accents
// right whatever its code page. Call after std::ios::sync_with_stdio(false).
void setUpStandardStreams();

// True when stderr is a terminal that takes ANSI escapes; on Windows, a
// console on which they could be switched on.
bool stderrIsTerminal();

// The machine's logical processors, at least 1.
unsigned coreCount();

}  // namespace quorbel::cli
