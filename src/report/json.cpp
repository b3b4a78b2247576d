#include "report/json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/double_chars.h"
#include "report/byte_scan.h"

namespace quorbel::report {

namespace {

// A byte that JSON writes escaped: a control character, a quote or a backslash.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

bool AnyNeedsEscape(std::uint64_t bytes) {
    return (scan::below(bytes, 0x20) | scan::equalTo(bytes, '"') | scan::equalTo(bytes, '\\')) != 0;
}

// The first byte at or after `from` that JSON writes escaped; the size when none.
std::size_t NextToEscape(std::string_view text, std::size_t from) {
    return scan::findFirst(text, from, AnyNeedsEscape, NeedsEscape);
}

// The reals of a model are mostly prices and quantities of a few decimals.
// For a magnitude from 1 to 10^9 with at most four decimals, the shortest
// digits that read back as the value are those of the fewest decimals d for
// which round(|value| * 10^d) / 10^d is the value again: the neighbouring
// doubles there lie far closer together than 10^-4, so no other decimal of d
// places comes near, and a shorter one would have been found with fewer
// places. Written in the fixed form, which to_chars takes for such a value
// when it has decimals or its last digit is not 0 (the scientific form is
// then the longer). Returns nullptr for any other value.
char* WriteFewDecimals(char* out, double value) {
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1 && magnitude < 1e9)) return nullptr;
    for (std::size_t places = 0; places < std::size(kPowers); ++places) {
        const double scaled = std::round(magnitude * kPowers[places]);
        if (scaled / kPowers[places] != magnitude) continue;
        const auto digits = static_cast<std::uint64_t>(scaled);
        if (places == 0 && digits % 10 == 0) return nullptr;
        if (value < 0) *out++ = '-';
        char* const end = std::to_chars(out, out + 20, digits).ptr;
        if (places == 0) return end;
        // The point goes in before the last `places` digits.
        std::memmove(end - places + 1, end - places, places);
        end[-static_cast<std::ptrdiff_t>(places)] = '.';
        return end + 1;
    }
    return nullptr;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = NextToEscape(utf8, 0); i < utf8.size(); i = NextToEscape(utf8, i + 1)) {
        // Plain bytes are copied a run at a time.
        out.append(utf8.data() + run, i - run);
        run = i + 1;
        const char c = utf8[i];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 0xF];
        }
    }
    out.append(utf8.data() + run, utf8.size() - run);
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    char buffer[kLongestJsonNumber];
    out.append(buffer, writeJsonNumber(buffer, value));
}

char* writeJsonNumber(char* out, double value) {
    if (!std::isfinite(value)) {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    if (char* const end = WriteFewDecimals(out, value)) return end;
    return DoubleToChars(out, out + kLongestJsonNumber, value).ptr;
}

}  // namespace quorbel::report
