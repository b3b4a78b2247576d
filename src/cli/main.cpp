// quorbel-check: the barcode check of NF-e files from the command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/platform.h"
#include "cli/run_check.h"
#include "cli/wildcards.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Each file allocates and frees buffers of about its own size, one file after
// another. glibc gives large blocks straight back to the system and trims the
// heap once a file is done, so the next file would fault in fresh pages all
// over again; keeping freed memory lets the next file reuse it.
void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

int run(const std::vector<std::string>& args) {
    try {
        return quorbel::cli::runCheck(args, std::cin, std::cout, std::cerr,
                                      quorbel::cli::stderrIsTerminal());
    } catch (const std::exception& error) {
        std::cerr << "quorbel-check: " << error.what() << "\n";
        return 5;
    }
}

void setUp() {
    keepFreedMemoryForReuse();
    std::ios::sync_with_stdio(false);
    quorbel::cli::setUpStandardStreams();
}

}  // namespace

#if defined(_WIN32)
// The UTF-16 command line, which holds any file name. Windows hands "*.xml"
// over as written: the program expands it.
int wmain(int argc, wchar_t** argv) {
    setUp();
    if (argc == 1 && quorbel::cli::consoleOwnedAlone()) {
        // Started by a double-click: the console closes with the program, so
        // the usage stays on screen until the user has read it.
        const int status = run({"--help"});
        quorbel::cli::waitForEnter();
        return status;
    }
    return run(quorbel::cli::expandWildcards(quorbel::cli::argumentsFromWide(argc, argv)));
}
#else
int main(int argc, char** argv) {
    setUp();
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
