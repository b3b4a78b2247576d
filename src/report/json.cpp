#include "report/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
    return DoubleToChars(out, out + kLongestJsonNumber, value).ptr;
}

}  // namespace quorbel::report
