/*
 * Converts between calendar dates, times of day and day-count serials, and writes serials as ISO
 * 8601 text. EncodeDate counts days from 0001-01-01 and shifts them by kDateDelta so that
 * 1899-12-30 is 0, and EncodeTime gives the fraction of a day. DecodeDateTime undoes both by
 * rounding to whole milliseconds and peeling off 400-, 100-, 4- and 1-year cycles.
 * WriteIsoDateTime formats what DecodeDateTime returns, and IsoDateTime wraps it in a string.
 */
#include "core/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/errors.h"

namespace quorbel {
namespace {

// Day number of 1899-12-30 when 0001-01-01 is day 1.
constexpr long kDateDelta = 693594;

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Indexes kDays with month - 1, so month must be 1..12; EncodeDate checks month before the day
    // test that calls this, since || stops at the first failure.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        throw DateEncodeError();
    long days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    const long y = year - 1;
    // Days before the year in the proleptic Gregorian calendar: for 1900-01-01, days = 1 + 693135
    // + 474 - 18 + 4 = 693596, minus kDateDelta gives 2.
    days += y * 365 + y / 4 - y / 100 + y / 400;
    return static_cast<double>(days - kDateDelta);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        throw TimeEncodeError();
    // For example, 12:00:00.000 is 43200000 ms, which gives 0.5.
    const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    return ms / 86400000.0;
}

DateTimeParts DecodeDateTime(TDateTime value) {
    DateTimeParts parts;
    // Rounding first lets a value a hair below midnight roll over to the next day instead of
    // decoding as 23:59:59.999.
    long long totalMs = std::llround(value * 86400000.0);
    long long days = totalMs / 86400000;
    long long msOfDay = totalMs % 86400000;
    // Integer division truncates toward zero, so for -1.25 days is -1 and msOfDay is -21600000,
    // flipped here to 06:00.
    if (msOfDay < 0) {
        // Negative values hold the date in the integer part and the time as a
        // positive fraction counted away from zero.
        msOfDay = -msOfDay;
    }
    long n = static_cast<long>(days + kDateDelta - 1);  // days since 0001-01-01
    int year = 1;
    const long d400 = 146097, d100 = 36524, d4 = 1461;
    long q = n / d400;
    n %= d400;
    year += static_cast<int>(q * 400);
    q = n / d100;
    // The last day of a 400-year cycle (n = 146096) divides to 4; clamping to 3 keeps it as 31
    // December of that cycle's leap year.
    if (q == 4) q = 3;
    n -= q * d100;
    year += static_cast<int>(q * 100);
    q = n / d4;
    n %= d4;
    year += static_cast<int>(q * 4);
    q = n / 365;
    // Likewise, day 1460 of a 4-year cycle is 31 December of its leap year, not day 0 of a fifth
    // year.
    if (q == 4) q = 3;
    n -= q * 365;
    year += static_cast<int>(q);
    int month = 1;
    while (n >= DaysInMonth(year, month)) n -= DaysInMonth(year, month++);
    parts.year = year;
    parts.month = month;
    parts.day = static_cast<int>(n) + 1;
    parts.hour = static_cast<int>(msOfDay / 3600000);
    parts.minute = static_cast<int>(msOfDay / 60000 % 60);
    parts.second = static_cast<int>(msOfDay / 1000 % 60);
    parts.millisecond = static_cast<int>(msOfDay % 1000);
    return parts;
}

std::size_t WriteIsoDateTime(char* out, TDateTime value) {
    if (value == 0 || !std::isfinite(value)) return 0;
    const DateTimeParts p = DecodeDateTime(value);
    const bool midnight = p.hour == 0 && p.minute == 0 && p.second == 0;
    const auto twoDigits = [](int n) { return n >= 0 && n <= 99; };
    if (p.year >= 0 && p.year <= 9999 && twoDigits(p.month) && twoDigits(p.day) &&
        twoDigits(p.hour) && twoDigits(p.minute) && twoDigits(p.second)) {
        // Each part at its fixed width, as the zero-padded formats below write it.
        const auto put = [&out](int n, int width) {
            // Digits go from the right, so the width is fixed whatever the value.
            for (int i = width - 1; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
            out += width;
        };
        put(p.year, 4);
        *out++ = '-';
        put(p.month, 2);
        *out++ = '-';
        put(p.day, 2);
        // A date at midnight is 10 characters long and a date with a time is 19.
        if (midnight) return 10;
        *out++ = 'T';
        put(p.hour, 2);
        *out++ = ':';
        put(p.minute, 2);
        *out++ = ':';
        put(p.second, 2);
        return 19;
    }
    // A year outside 0..9999 (a value far from any NF-e date): the formats
    // themselves, the text cut at kLongestIsoDateTime bytes.
    char buffer[kLongestIsoDateTime + 1];
    int written;
    if (midnight) {
        written = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    } else {
        written = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year,
                                p.month, p.day, p.hour, p.minute, p.second);
    }
    // snprintf returns the length the full text would have, which can exceed what the buffer held.
    const std::size_t size =
        std::min<std::size_t>(static_cast<std::size_t>(written), kLongestIsoDateTime);
    std::memcpy(out, buffer, size);
    return size;
}

std::string IsoDateTime(TDateTime value) {
    // WriteIsoDateTime never writes more than kLongestIsoDateTime bytes, so the buffer needs no
    // room for a terminator.
    char buffer[kLongestIsoDateTime];
    return std::string(buffer, WriteIsoDateTime(buffer, value));
}

}  // namespace quorbel
