// Arbitrary text through every code conversion of the code tables and every
// barcode rule: the listing rule, the EAN-13 check digit, the GTIN rules of
// the authorisation (both layouts) and how a product code is shown. The text
// is split at its first NUL into cEAN and cEANTrib.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "code_headers.inc"  // every header of src/codes/, listed by the build
#include "core/errors.h"
#include "validation/ean13.h"
#include "validation/gtin_rules.h"
#include "validation/product_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorbel;
    static volatile std::size_t sink = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    const Text first = FromUtf8(bytes.substr(0, nul));
    const Text second = nul == std::string_view::npos ? Text() : FromUtf8(bytes.substr(nul + 1));

    bool ok = false;
#define QUORBEL_CONVERSION(Conversion)                                            \
    sink = sink + static_cast<std::size_t>(Conversion(ok, first)) + (ok ? 1 : 0); \
    sink = sink + static_cast<std::size_t>(Conversion(ok, second));
#include "code_conversions.inc"
#undef QUORBEL_CONVERSION

    for (const Text* code : {&first, &second}) {
        sink = sink + IsInvalidBarcode(*code) + EAN13Valido(*code) + StrIsNumber(*code) +
               IsGtinShape(*code) + IsValidGtin(*code) + IsMisspeltSemGtin(*code) +
               static_cast<std::size_t>(Gs1Prefix(*code) + 1);
        try {
            sink = sink + EAN13_DV(*code).size();
        } catch (const Exception&) {
        }
        if (const auto number = ProductCodeNumber(*code))
            sink = sink + static_cast<std::size_t>(*number);
    }
    for (const bool versao4 : {false, true}) {
        for (const bool servico : {false, true})
            sink = sink +
                   CheckGtinRules(first, second, versao4, PrefixTable::Embedded(), servico).size();
    }
    return 0;
}
