// Writes a file of the benchmarks' generator to standard output, for
// profiling the reading and for comparing two builds on the same input.
//   nfe_generate ITEMS [DOCUMENTS] [--bare] [--every-group]
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "nfe_generator.h"

int main(int argc, char** argv) {
    quorbel::bench::NFeFileShape shape;
    int numbers = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--bare") {
            shape.envelope = false;
        } else if (arg == "--every-group") {
            shape.everyGroup = true;
        } else if (numbers < 2 && !arg.empty() && arg.find_first_not_of("0123456789") == arg.npos) {
            (numbers++ == 0 ? shape.items : shape.documents) = std::atoi(argv[i]);
        } else {
            std::cerr << "usage: nfe_generate ITEMS [DOCUMENTS] [--bare] [--every-group]\n";
            return 2;
        }
    }
    if (numbers == 0 || shape.items < 1 || shape.documents < 1) {
        std::cerr << "usage: nfe_generate ITEMS [DOCUMENTS] [--bare] [--every-group]\n";
        return 2;
    }
    std::cout << quorbel::bench::GenerateNFeFile(shape);
    return std::cout ? 0 : 1;
}
