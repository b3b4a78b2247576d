// Dates as the NF-e model holds them: days since 1899-12-30, the fraction
// being the time of day; 0 means no date.
#pragma once

#include <cstddef>
#include <string>

namespace quorbel {

using TDateTime = double;

// Raises "Invalid argument to date encode" outside 1..9999, 1..12 and the
// month's days (Gregorian leap years).
TDateTime EncodeDate(int year, int month, int day);

// Raises "Invalid argument to time encode" outside 0..23, 0..59, 0..59, 0..999.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

struct DateTimeParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The calendar date and time of day of a value (to the nearest millisecond).
DateTimeParts DecodeDateTime(TDateTime value);

bool IsLeapYear(int year);

// "YYYY-MM-DD" for a date at midnight, "YYYY-MM-DDThh:mm:ss" otherwise; empty
// for 0 (no date) and for a value that is not finite.
std::string IsoDateTime(TDateTime value);

// The same text written at `out`, which has room for kLongestIsoDateTime
// bytes; returns how many were written (0 for no date).
inline constexpr std::size_t kLongestIsoDateTime = 39;
std::size_t WriteIsoDateTime(char* out, TDateTime value);

}  // namespace quorbel
