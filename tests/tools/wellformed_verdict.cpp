// Prints FindXmlFault's verdict on files, for scripts/check-wellformed-oracle:
// one line per file, "PATH<TAB>ok", "PATH<TAB>fault<TAB>LINE<TAB>COLUMN<TAB>REASON"
// or "PATH<TAB>skip<TAB>WHY". Each file is first decoded as the loader does.
// With --decoded-to DIR, the text checked is written to DIR/N.xml (N counting
// the files from 0), so the oracle reads exactly what the checker read.
//   wellformed_verdict [--decoded-to DIR] FILE...
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/text.h"
#include "loading/xml_decoding.h"
#include "loading/xml_wellformed.h"

int main(int argc, char** argv) {
    using namespace quorbel;
    std::string decodedTo;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--decoded-to") == 0) {
        decodedTo = argv[2];
        first = 3;
    }
    int status = 0;
    for (int i = first; i < argc; ++i) {
        const std::string path = argv[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cout << path << "\tskip\tcannot be read\n";
            status = 1;
            continue;
        }
        ByteString bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The loader refuses UTF-16 before any reading.
        if (bytes.size() >= 2 &&
            (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
            std::cout << path << "\tskip\tUTF-16\n";
            continue;
        }
        if (IsUtf8File(bytes)) bytes = DecodeUtf8File(std::move(bytes));
        if (!decodedTo.empty())
            std::ofstream(decodedTo + "/" + std::to_string(i - first) + ".xml", std::ios::binary)
                << bytes;
        const auto fault = FindXmlFault(bytes);
        if (!fault)
            std::cout << path << "\tok\n";
        else
            std::cout << path << "\tfault\t" << fault->line << '\t' << fault->column << '\t'
                      << ToUtf8(fault->reason) << '\n';
    }
    return status;
}
