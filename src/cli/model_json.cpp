#include "cli/model_json.h"

#include <cstdio>

namespace quorbel::cli {

// Formats a date-time as ISO text, with the time left out at midnight.
std::string formatDateTime(TDateTime value) {
    // Zero or a value that is not finite gives empty text.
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

}  // namespace quorbel::cli
