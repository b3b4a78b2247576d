#include "cli/model_json.h"

#include <cstdio>

namespace quorbel::cli {

std::string formatDateTime(TDateTime value) {
    if (value == 0 || !std::isfinite(value)) return {};
    const DateTimeParts p = DecodeDateTime(value);
    char buffer[40];
    if (p.hour == 0 && p.minute == 0 && p.second == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month,
                      p.day, p.hour, p.minute, p.second);
    }
    return buffer;
}

bool isDateMemberName(std::string_view name) {
    auto capitalAt = [&](std::size_t i) { return i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; };
    if (name.rfind("dh", 0) == 0) return capitalAt(2);
    if (name.rfind("d", 0) == 0 || name.rfind("h", 0) == 0) return capitalAt(1);
    return false;
}

}  // namespace quorbel::cli
