/*
 * Checks the value types and their text forms. Currency keeps a signed 64-bit count of
 * ten-thousandths. Dates are days since 1899-12-30, with the time as a fraction of a day, and are
 * written as ISO text. The file also covers integer parsing in its several prefixed forms,
 * FloatToText's switch between plain and exponent forms, and the errors each of these raises.
 * Where a value is written both as a string and into a caller's buffer, a sentinel past the
 * promised length checks that the buffer form stays within it.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/collection.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "core/double_chars.h"
#include "core/errors.h"
#include "core/strconv.h"
#include "test_support.h"

namespace quorbel {
namespace {

using test::U8;

TEST(CurrencyValue, RoundsToFourDecimalsTiesToEven) {
    // FromDouble scales by 10000 and rounds to the nearest count, so 1.23456 gives 12345.6, which
    // rounds to 12346.
    EXPECT_EQ(Currency::FromDouble(1.23456).Raw(), 12346);
    EXPECT_EQ(Currency::FromDouble(0.00005).Raw(), 0);  // tie goes to even 0
    EXPECT_EQ(Currency::FromDouble(0.00025).Raw(), 2);  // tie goes to even 2
    EXPECT_EQ(Currency::FromDouble(0.00075).Raw(), 8);  // tie goes to even 8
    EXPECT_EQ(Currency::FromDouble(-2.5).Raw(), -25000);
    // ToString drops trailing zero decimals, and the point too when none are left, so 12.5 prints
    // "12.5" and 3 prints "3".
    EXPECT_EQ(Currency::FromDouble(12.5).ToString(), "12.5");
    EXPECT_EQ(Currency::FromDouble(-0.0001).ToString(), "-0.0001");
    EXPECT_EQ(Currency::FromDouble(3).ToString(), "3");
}

TEST(CurrencyValue, TextKeepsOnlyTheDecimalsThatCount) {
    // Raw values are ten-thousandths: 1234500 is 123.4500, which is written "123.45". INT64_MIN
    // must print its full magnitude, ending in 5808, one more than INT64_MAX's 5807.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {10, "0.001"},
        {1000, "0.1"},
        {-1001, "-0.1001"},
        {1234500, "123.45"},
        {-120000, "-12"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
        {INT64_MAX - 1, "922337203685477.5806"},
        {INT64_MIN + 1, "-922337203685477.5807"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {-5, "-0.0005"},
        {50, "0.005"},
        {500, "0.05"},
        {5000, "0.5"},
        {1230, "0.123"},
        {9999, "0.9999"},
        {-9999, "-0.9999"},
        {10000, "1"},
        {-10000, "-1"},
        {10001, "1.0001"},
        {123456789, "12345.6789"},
        {100000000, "10000"},
        {99990000, "9999"},
        {999999999999999, "99999999999.9999"},
    };
    for (const auto& [raw, text] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(Currency::FromRaw(raw).ToString(), text);
        std::string appended = "x";
        // AppendTo keeps what the string held before it, here "x".
        Currency::FromRaw(raw).AppendTo(appended);
        EXPECT_EQ(appended, std::string("x") + text);
        // Written in place: exactly the text, within the room it promises.
        char buffer[Currency::kLongestText + 1];
        // The '#' just past kLongestText characters catches any write beyond the room WriteTo
        // promises, including for the 21 characters of INT64_MIN.
        buffer[Currency::kLongestText] = '#';
        char* const end = Currency::FromRaw(raw).WriteTo(buffer);
        EXPECT_EQ(std::string(buffer, end), text);
        EXPECT_EQ(buffer[Currency::kLongestText], '#');
    }
}

TEST(CurrencyValue, RealsBeyondTheRangeRaise) {
    // 9e14 scales to 9e18, which still fits in int64. 922337203685478 scales past INT64_MAX and
    // must raise, as must 1e30, -1e30 and NaN.
    EXPECT_EQ(Currency::FromDouble(9e14).Raw(), 9000000000000000000);
    EXPECT_EQ(Currency::FromDouble(-9e14).Raw(), -9000000000000000000);
    for (const double value : {1e30, -1e30, 922337203685478.0, std::nan("")}) {
        SCOPED_TRACE(value);
        try {
            Currency::FromDouble(value);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
}

TEST(DateValues, EncodesDaysSince18991230) {
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2. EncodeTime gives a fraction of a day, and noon
    // is 0.5.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2019, 3, 4), 43528.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_NO_THROW(EncodeDate(2020, 2, 29));
}

TEST(DateValues, RejectsInvalidCalendarValues) {
    // None of these is a calendar date: 2019 is not a leap year, there is no month 13, April has
    // 30 days, and years 0 and 10000 lie outside the range. Years 1 and 9999 are accepted further
    // down.
    for (auto ymd :
         {std::array{2019, 2, 29}, {2019, 13, 1}, {0, 1, 1}, {10000, 1, 1}, {2019, 4, 31}}) {
        try {
            EncodeDate(ymd[0], ymd[1], ymd[2]);
            ADD_FAILURE() << "accepted " << ymd[0] << "-" << ymd[1] << "-" << ymd[2];
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode");
        }
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
}

TEST(DateValues, DecodeInvertsEncode) {
    // A leap day plus 23:59:58 must decode back into the same six parts.
    const auto parts = DecodeDateTime(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0));
    EXPECT_EQ(parts.year, 2024);
    EXPECT_EQ(parts.month, 2);
    EXPECT_EQ(parts.day, 29);
    EXPECT_EQ(parts.hour, 23);
    EXPECT_EQ(parts.minute, 59);
    EXPECT_EQ(parts.second, 58);
}

// "YYYY-MM-DD" or "YYYY-MM-DDThh:mm:ss"; values outside the calendar keep the
// zero-padded fields of their decoded parts, signs and all.
TEST(DateValues, IsoTextAtTheCalendarEdges) {
    // 0 and NaN both give empty text. For negative values the date comes from the whole days
    // toward zero and the time from the fraction's size: -1.25 is day -1 (1899-12-29) at 0.25 of a
    // day, 06:00. Times are rounded to the millisecond and written only when seconds or more
    // remain. So 1 ms past midnight prints the date alone, and 45518.999999999 rounds up to the
    // next midnight.
    const std::pair<TDateTime, const char*> cases[] = {
        {0, ""},
        {std::nan(""), ""},
        {1, "1899-12-31"},
        {-1, "1899-12-29"},
        {0.5, "1899-12-30T12:00:00"},
        {-0.5, "1899-12-30T12:00:00"},
        {-1.25, "1899-12-29T06:00:00"},
        {EncodeDate(1, 1, 1), "0001-01-01"},
        {EncodeDate(9999, 12, 31), "9999-12-31"},
        {EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999), "9999-12-31T23:59:59"},
        {EncodeDate(2000, 2, 29) + EncodeTime(0, 0, 0, 1), "2000-02-29"},
        {EncodeDate(2024, 12, 31) + EncodeTime(0, 0, 59, 0), "2024-12-31T00:00:59"},
        {45518.999999999003, "2024-08-15"},  // rounded to the next millisecond, midnight
        {45518.000000100001, "2024-08-14"},
        {2958466, "10000-01-01"},
        {-693594, "0001-01-00"},
        {-693595, "0001-01--1"},
        {-700000.25, "-016-01--197T06:00:00"},
        {1e7, "29279-01-24"},
        {-1e7, "-25479-01--27"},
        {1e9 + 0.5, "2739807-01-02T12:00:00"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsoDateTime(value), text);
        // The sentinel past kLongestIsoDateTime checks that even the widest out-of-calendar texts
        // stay within that length.
        char buffer[kLongestIsoDateTime + 1];
        buffer[kLongestIsoDateTime] = '#';
        EXPECT_EQ(std::string(buffer, WriteIsoDateTime(buffer, value)), text);
        EXPECT_EQ(buffer[kLongestIsoDateTime], '#');
    }
}

TEST(IntegerText, AcceptsRunTimeLibraryForms) {
    struct Row {
        const char16_t* text;
        std::optional<std::int32_t> expected;
    } rows[] = {
        {u"123", 123},
        {u"  -7", -7},
        {u"+5", 5},
        {u"00123", 123},
        {u"$1F", 31},
        {u"0x1f", 31},
        {u"X10", 16},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", {}},
        {u"", {}},
        {u"12 ", {}},
        {u"ABC-1", {}},
        {u"1.0", {}},
        {u"-", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(U8(row.text));
        // Leading blanks, a sign, leading zeros and the "$", "0x" and "X" hex prefixes are
        // accepted. Trailing blanks, a decimal point, a lone sign, empty text and anything past
        // the int32 range give an empty optional.
        EXPECT_EQ(TryStrToInt(row.text), row.expected);
    }
}

TEST(IntegerText, ErrorCarriesTheText) {
    try {
        StrToInt(u"12a");
        FAIL();
    } catch (const EConvertError& e) {
        // The failing text is quoted inside the message.
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    // The decimal-only form refuses the "$" hex prefix that StrToInt takes.
    EXPECT_THROW(StrToIntDecimal(u"$1F"), EConvertError);
}

TEST(FloatText, ShortestFormWithoutExponentForOrdinaryValues) {
    struct Row {
        const char* why;
        double value;
        const char* expected;
    } rows[] = {
        {"integral value has no fraction", 1.0, "1"},
        {"fraction", 3.1, "3.1"},
        {"shortest digits that read back", 0.1 + 0.2, "0.30000000000000004"},
        {"round hundred thousand keeps its zeros", 100000.0, "100000"},
        {"negative", -1234.5, "-1234.5"},
        {"smallest without exponent", 0.0001, "0.0001"},
        {"largest without exponent", 999999999999999.0, "999999999999999"},
        {"large value takes an exponent", 1e15, "1E15"},
        {"small value takes a negative exponent", 2.5e-5, "2.5E-5"},
        {"three-digit exponent", 1.5e-300, "1.5E-300"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The shortest digits that read back are written plainly from 0.0001 up to
        // 999999999999999. Outside that range an "E" exponent is used, with no plus sign and no
        // leading zeros, as in 2.5E-5.
        EXPECT_EQ(U8(FloatToText(row.value)), row.expected);
    }
}

TEST(FloatText, WholeNumbersAsTheFixedFormWritesThem) {
    const auto fixed = [](double value) {
        char buffer[64];
        const auto end =
            DoubleToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        return std::string(buffer, end);
    };
    std::vector<double> values = {0.0,  -0.0, 1.0,      -1.0,     10.0,      100000.0,
                                  1e14, 1e15, 1e15 - 1, 1e15 + 2, -1e15 + 1, 9007199254740992.0};
    std::mt19937_64 random(15);
    for (int n = 0; n < 20000; ++n) {
        // Each pass adds one whole number below 1e15, negated on odd passes, and one below 100000.
        const double whole = static_cast<double>(random() % 1000000000000000);
        values.push_back(n % 2 ? -whole : whole);
        values.push_back(static_cast<double>(random() % 100000));
    }
    for (const double value : values) {
        SCOPED_TRACE(value);
        // Only below 1e15 does FloatToText stay in plain form, so only there can it match the
        // fixed form.
        if (std::fabs(value) < 1e15) {
            EXPECT_EQ(U8(FloatToText(value)), fixed(value));
        }
        const auto whole = static_cast<long long>(value);
        // Every value here is whole and within long long, so IntToText can be held against
        // std::to_string.
        EXPECT_EQ(U8(IntToText(whole)), std::to_string(whole));
    }
    EXPECT_EQ(U8(FloatToText(-0.0)), "-0");
}

TEST(OwnedCollectionTest, IndexOutsideRaisesListError) {
    TOwnedCollection<int> items;
    items.Add(7);
    // Items checks its index and raises EListError with the index in the message. Clear leaves the
    // count at zero.
    EXPECT_EQ(items.Items(0), 7);
    try {
        items.Items(1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

TEST(ErrorMessages, KeepPortugueseCharacters) {
    const Exception e(u"Não encontrei o atributo: Id");
    EXPECT_EQ(e.Message(), u"Não encontrei o atributo: Id");
    // The message is held as UTF-16, and what() gives it as UTF-8, so ã becomes the bytes C3 A3.
    EXPECT_STREQ(e.what(), "N\xC3\xA3o encontrei o atributo: Id");
}

}  // namespace
}  // namespace quorbel
