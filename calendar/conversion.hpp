// How to_calendar converts a count: by two divisions and tables indexed by their remainders.
// Internal to the library: calendar.cpp defines to_calendar with it, and the test that holds the
// tables to the calendar's plain steps over the whole 32-bit range compiles it optimised in
// every build.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <reckon/calendar.hpp>

namespace reckon::detail {

constexpr std::uint32_t minutes_per_hour = 60;
constexpr std::uint32_t hours_per_day = 24;
constexpr std::uint32_t minutes_per_day = minutes_per_hour * hours_per_day;
constexpr std::uint32_t days_per_month = 30;
constexpr std::uint32_t months_per_year = 12;
constexpr std::uint32_t days_per_year = days_per_month * months_per_year;
constexpr std::uint32_t minutes_per_year = minutes_per_day * days_per_year;
static_assert(month_names.size() == months_per_year);

// How far one month and one year move the week sum below. A month of 30 days moves the week by
// 30 % 7 = 2 names; a year moves it by 12 (12 % 7 = 5), not by the 3 that 360 days would, so
// the first day of a year comes three names after the last day of the year before.
constexpr std::int32_t week_sum_per_month = 2;
constexpr std::int32_t week_sum_per_year = 12;
constexpr auto days_per_week = static_cast<std::int32_t>(day_names.size());

// Every division of the calendar truncates toward zero, so a negative count gives the fields of
// its magnitude, negated. The conversion divides the magnitude, unsigned (which is cheaper), by
// the minutes of a day and of a year, and takes the rest of the fields from the two remainders
// through the tables below. Each table has two halves: half 0 for counts of 0 and above, half 1
// for negative counts, whose entries hold the negated fields. The sign is dealt with in the
// choice of half and, for the year count, by signed_as.
constexpr std::uint32_t halves = 2;

// `field` with the sign of the half: negated in half 1. With no branch, since half of a spread
// input is negative, and a branch on the sign would be mispredicted as often.
constexpr std::uint32_t signed_as(std::uint32_t half, std::uint32_t field) noexcept {
    const std::uint32_t flip = 0U - half;  // every bit set in half 1
    return (field ^ flip) + half;
}

// The time of day of each minute of the day.
struct time_of_day {
    std::int8_t hour;    // [-23, 23]
    std::int8_t minute;  // [-59, 59]
};

constexpr auto time_of_day_table = [] {
    std::array<time_of_day, halves * minutes_per_day> table{};
    for (std::uint32_t half = 0; half < halves; ++half) {
        for (std::uint32_t minute_of_day = 0; minute_of_day < minutes_per_day; ++minute_of_day) {
            table[half * minutes_per_day + minute_of_day] = {
                static_cast<std::int8_t>(signed_as(half, minute_of_day / minutes_per_hour)),
                static_cast<std::int8_t>(signed_as(half, minute_of_day % minutes_per_hour))};
        }
    }
    return table;
}();

// The month and day of each day of the year, and the day's part of the week sum: the day count
// and the month counts' share, D + 2 * M, both counted from 0 and signed as the count is.
struct date_of_year {
    std::int16_t week_part;  // [-51, 51]
    std::int8_t month;       // [1, 12], and 1 for every negative count
    std::int8_t day;         // [-28, 30]
};

constexpr auto date_of_year_table = [] {
    std::array<date_of_year, halves * days_per_year> table{};
    for (std::uint32_t half = 0; half < halves; ++half) {
        for (std::uint32_t day_of_year = 0; day_of_year < days_per_year; ++day_of_year) {
            const auto month_count =
                static_cast<std::int32_t>(signed_as(half, day_of_year / days_per_month));
            const auto day_count =
                static_cast<std::int32_t>(signed_as(half, day_of_year % days_per_month));
            // Only a negative count gives a month count outside the name table; it falls back
            // to the first month.
            const std::int32_t month_index =
                month_count >= 0 && month_count < static_cast<std::int32_t>(months_per_year)
                    ? month_count
                    : 0;
            table[half * days_per_year + day_of_year] = {
                static_cast<std::int16_t>(day_count + week_sum_per_month * month_count),
                static_cast<std::int8_t>(month_index + 1), static_cast<std::int8_t>(day_count + 1)};
        }
    }
    return table;
}();

// The quotient of `sum` by 7 by a multiplication, shorter than the compiler's division, which
// must serve every 32-bit value. week_multiplier / 2^19 is 1/7 and e / (7 * 2^19) more, e being
// 7 * week_multiplier - 2^19 (5); for a sum of at most 2^19 / e that excess adds less than 1/7
// to the quotient, which therefore stays exact.
constexpr int week_shift = 19;
constexpr std::uint64_t week_multiplier = ((std::uint64_t{1} << week_shift) + 6) / 7;  // 74899
constexpr std::uint32_t largest_week_sum = static_cast<std::uint32_t>(
    (std::uint64_t{1} << week_shift) / (7 * week_multiplier - (std::uint64_t{1} << week_shift)));
constexpr std::uint32_t weeks_in(std::uint32_t sum) noexcept {
    return static_cast<std::uint32_t>((sum * week_multiplier) >> week_shift);
}
static_assert(
    [] {
        for (std::uint32_t sum = 0; sum <= largest_week_sum; ++sum) {
            if (weeks_in(sum) != sum / 7) {
                return false;
            }
        }
        return true;
    }(),
    "weeks_in is the quotient by 7 up to largest_week_sum");

// Returns the index into day_names of the day with the given year count and week part (see
// date_of_year). The week sum is defined in signed 16 bits, and its truncating remainder is the
// weekday wherever that 16-bit sum is 0 or more. Elsewhere (year 404, negative counts, years
// after 3131) that remainder could be negative, so there the weekday is the Euclidean remainder
// of the sum taken without the 16-bit wrap; this keeps the week running on by the calendar's own
// rule and every index in [0, 6].
constexpr std::int32_t weekday_index(std::int32_t year_count, std::int32_t week_part) noexcept {
    const std::int32_t sum = (year_count - 1) * week_sum_per_year + week_part;  // [-49736, 49712]
    // The 16-bit sum is 0 or more for the sums of [0, 32767] and for those below -32768, which
    // wrap to the sum plus 2^16; every other sum is taken unwrapped. The wrap is added through
    // a mask, with no branch: the sign of the sum follows the sign of the count, half of a spread
    // input's.
    const std::int32_t wraps = (sum - std::numeric_limits<std::int16_t>::min()) >> 31;  // 0 or -1
    const std::int32_t week_sum = sum + (wraps & 0x10000);  // [-32768, 49712]
    // Adding a multiple of 7 that makes every sum positive turns the truncating remainder into
    // the Euclidean one.
    constexpr std::int32_t positive_offset = 4682 * days_per_week;                     // 32774
    const auto positive_sum = static_cast<std::uint32_t>(week_sum + positive_offset);  // [6, 82486]
    static_assert(49712 + positive_offset <= largest_week_sum, "the largest sum, of 2^31 - 1");
    return static_cast<std::int32_t>(positive_sum - weeks_in(positive_sum) * 7);
}

static_assert(weekday_index(1, 0) == 0, "the first day of year 405 is Brameth");
static_assert(weekday_index(0, 0) == 2, "week sum -12 gives Voreth");
static_assert(weekday_index(4142, 8 + 2 * 6) == 5, "the largest count falls on a Quoneth");
static_assert(weekday_index(-4142, -8 - 2 * 6) == 1, "the 16-bit sum of the smallest count wraps");

// What to_calendar does: fills every field of `date` but `minutes` from `date.minutes` and
// returns `date`. Constexpr, so that the anchors in calendar.cpp are checked as the library
// builds.
constexpr calendar_date& convert_by_tables(calendar_date& date) noexcept {
    const std::uint32_t half = date.minutes < 0 ? 1U : 0U;
    const std::uint32_t magnitude =
        signed_as(half, static_cast<std::uint32_t>(date.minutes));  // [0, 2^31]
    // The two divisions both start from the magnitude, so neither waits for the other.
    const std::uint32_t days = magnitude / minutes_per_day;                     // [0, 1491308]
    const std::uint32_t minute_of_day = magnitude % minutes_per_day;            // [0, 1439]
    const std::uint32_t years = magnitude / minutes_per_year;                   // [0, 4142]
    const std::uint32_t day_of_year = days - years * days_per_year;             // [0, 359]
    const auto year_count = static_cast<std::int32_t>(signed_as(half, years));  // [-4142, 4142]
    const time_of_day& time = time_of_day_table[half * minutes_per_day + minute_of_day];
    const date_of_year& day = date_of_year_table[half * days_per_year + day_of_year];

    date.year = static_cast<std::int16_t>(year_count + base_year);
    date.month = day.month;
    date.month_name = month_names[static_cast<std::size_t>(day.month - 1)];
    date.day = day.day;
    date.day_name = day_names[static_cast<std::size_t>(weekday_index(year_count, day.week_part))];
    date.hour = time.hour;
    date.minute = time.minute;
    return date;
}

}  // namespace reckon::detail
