// quorbel-check: the barcode check of NF-e files from the command line.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_check.h"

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

}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryForReuse();
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return quorbel::cli::runCheck(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    } catch (const std::exception& error) {
        std::cerr << "quorbel-check: " << error.what() << "\n";
        return 2;
    }
}
