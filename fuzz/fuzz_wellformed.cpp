// The well-formedness check on arbitrary bytes: it must end, on every text,
// in one pass without crashing, and a fault's line and column must be those
// of its offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "loading/xml_wellformed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto fault = quorbel::FindXmlFault(text);
    if (!fault) return 0;
    if (fault->reason.empty() || fault->offset > size) std::abort();
    const std::string_view before = text.substr(0, fault->offset);
    const auto line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column =
        fault->offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    if (fault->line != line || fault->column != column) std::abort();
    return 0;
}
