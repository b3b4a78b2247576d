// Synthetic NF-e 4.00 files for the loading benchmarks: realistic documents
// (identification, parties, items with taxes, totals, transport, payment,
// signature and protocol), pretty-printed UTF-8, built in memory.
#pragma once

#include <string>

namespace quorbel::bench {

struct NFeFileShape {
    int items = 1;         // det groups per document
    int documents = 1;     // documents one after another in the file
    bool envelope = true;  // nfeProc with protNFe, or a bare NFe
    // Every group of the layout in every document and item: referenced
    // documents, all parties, every product sub-group, every tax, the full
    // transport, billing and payment, and the closing groups.
    bool everyGroup = false;
};

// The same shape always gives the same bytes. Every document carries its own
// XML declaration, as files joined one after another do.
std::string GenerateNFeFile(const NFeFileShape& shape);

}  // namespace quorbel::bench
