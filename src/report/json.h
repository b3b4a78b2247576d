// The few pieces of JSON that the checker writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorbel::report {

// A JSON string literal of UTF-8 text: quotes, backslashes and control
// characters escaped, everything else kept as it is.
void appendJsonString(std::string& out, std::string_view utf8);

// The shortest decimal that reads back as the same double; null for NaN and
// infinities, which JSON cannot hold.
void appendJsonNumber(std::string& out, double value);
// The same written at `out`, which has room for kLongestJsonNumber bytes;
// returns the end of what was written.
inline constexpr std::size_t kLongestJsonNumber = 32;
char* writeJsonNumber(char* out, double value);

}  // namespace quorbel::report
