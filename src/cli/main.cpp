// quorbel-check: the barcode check of NF-e files from the command line.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_check.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return quorbel::cli::runCheck(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
    } catch (const std::exception& error) {
        std::cerr << "quorbel-check: " << error.what() << "\n";
        return 2;
    }
}
