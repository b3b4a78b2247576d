// Arbitrary bytes loaded as an NF-e file: decoding, cutting into documents,
// every document read into its model, then the window's barcode check over
// every item. A load may fail with the engine's errors; nothing else may
// escape, crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/errors.h"
#include "loading/componente_nfe.h"
#include "validation/product_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorbel;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    TComponenteNFe componente;
    TNotasFiscais& notas = componente.NotasFiscais();
    try {
        notas.LoadFromStream(file, false);
    } catch (const Exception&) {
        return 0;
    }
    static volatile std::size_t listed = 0;
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFe& nfe = notas.Items(i).NFe();
        for (int j = 0; j < nfe.Det.Count(); ++j) {
            const TProd& prod = nfe.Det.Items(j).Prod;
            if (IsInvalidBarcode(prod.cEAN)) listed = listed + 1;
            if (ProductCodeNumber(prod.cProd)) listed = listed + 1;
        }
        // The stored UTF-8 copy is made on demand.
        listed = listed + notas.Items(i).XMLOriginal().size();
    }
    return 0;
}
