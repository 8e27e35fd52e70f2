// How to_calendar converts a count: by two signed divisions and tables indexed by their
// remainders.
// Internal to the library: calendar.cpp defines to_calendar with it, and the test that holds the
// tables to the calendar's plain steps over the whole 32-bit range compiles it optimised in
// every build.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <reckon/calendar.hpp>

namespace reckon::detail {

// Signed, as the calendar's divisions are.
constexpr std::int32_t minutes_per_hour = 60;
constexpr std::int32_t hours_per_day = 24;
constexpr std::int32_t minutes_per_day = minutes_per_hour * hours_per_day;
constexpr std::int32_t days_per_month = 30;
constexpr std::int32_t months_per_year = 12;
constexpr std::int32_t days_per_year = days_per_month * months_per_year;
constexpr std::int32_t minutes_per_year = minutes_per_day * days_per_year;
static_assert(month_names.size() == months_per_year && days_in_month == days_per_month);

// Every division of the calendar truncates toward zero, so a negative count's minute, hour, day
// count and year count are those of its magnitude, negated; its day is that day count plus 1,
// and its month is always the first, whose index stands in for every negative month count. The
// conversion divides the signed count by the minutes of a day and of
// a year, and takes the rest of the fields from the two signed remainders through the tables
// below, indexed by the remainder plus its largest magnitude: the entries of the negative
// remainders hold the negated fields. The sign is dealt with in the quotient's correction below
// and in those tables, and nowhere else.

// The quotient of a 32-bit `value` by `divisor`, truncated toward zero, by one multiplication
// and shifts: shorter than the compiler's division, which stays within 32-bit products. The
// multiplier is 2^shift / divisor rounded up, off by e / (divisor * 2^shift) with e < divisor,
// so that for |value| < 2^31 the product stays below the next multiple of 2^shift when
// 2^shift >= 2^31 * divisor, and within 2^63. That gives the quotient rounded down for a value
// of 0 or more; for a negative value it gives one less than the truncated quotient, always (an
// exact multiple is pushed just below itself), and the sign of the value adds the 1 back.
template <std::int32_t divisor>
struct truncating_division {
    static constexpr int shift = [] {
        int bits = 0;
        while ((std::int64_t{1} << bits) < divisor) {
            ++bits;
        }
        return 31 + bits;
    }();
    static constexpr std::int64_t multiplier = ((std::int64_t{1} << shift) + divisor - 1) / divisor;
    static_assert(multiplier < (std::int64_t{1} << 32), "the product stays below 2^63");
    static_assert(multiplier * divisor != (std::int64_t{1} << shift),
                  "a divisor that is no power of two: a negative multiple is pushed below itself");

    static constexpr std::int32_t quotient(std::int32_t value) noexcept {
        const auto rounded_down = static_cast<std::int32_t>((value * multiplier) >> shift);
        return rounded_down - (value >> 31);  // value >> 31 is -1 for a negative value
    }
};

// The largest year count of a 32-bit count, in either direction.
constexpr std::int32_t largest_year_count =
    std::numeric_limits<std::int32_t>::max() / minutes_per_year;  // 4142
static_assert(std::numeric_limits<std::int32_t>::min() / minutes_per_year == -largest_year_count);

// The time of day of each minute of the day.
struct time_of_day {
    std::int8_t hour;    // [-23, 23]
    std::int8_t minute;  // [-59, 59]
};

constexpr std::int32_t time_of_day_offset = minutes_per_day - 1;  // 1439
constexpr auto time_of_day_table = [] {
    std::array<time_of_day, 2 * minutes_per_day - 1> table{};
    for (std::int32_t minute_of_day = -time_of_day_offset; minute_of_day <= time_of_day_offset;
         ++minute_of_day) {
        table[static_cast<std::size_t>(minute_of_day + time_of_day_offset)] = {
            static_cast<std::int8_t>(minute_of_day / minutes_per_hour),
            static_cast<std::int8_t>(minute_of_day % minutes_per_hour)};
    }
    return table;
}();

// How far one month and one year move the week sum below. A month of 30 days moves the week by
// 30 % 7 = 2 names; a year moves it by 12 (12 % 7 = 5), not by the 3 that 360 days would, so
// the first day of a year comes three names after the last day of the year before.
constexpr std::int32_t week_sum_per_month = 2;
constexpr std::int32_t week_sum_per_year = 12;
constexpr auto days_per_week = static_cast<std::int32_t>(day_names.size());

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

// Returns the index into day_names of the day with the given year count and week part, the
// day's share of the week sum: D + 2 * M, its day count and month count, both counted from 0
// and signed as the count is. The week sum is defined in signed 16 bits, and its truncating
// remainder is the weekday wherever that 16-bit sum is 0 or more. Elsewhere (year 404, negative
// counts, years after 3131) that remainder could be negative, so there the weekday is the
// Euclidean remainder of the sum taken without the 16-bit wrap; this keeps the week running on
// by the calendar's own rule and every index in [0, 6]. The conversion takes it from the two
// residues below; this is the rule they are made from, and what the years they cannot serve
// use.
constexpr std::int32_t weekday_index(std::int32_t year_count, std::int32_t week_part) noexcept {
    const std::int32_t sum = (year_count - 1) * week_sum_per_year + week_part;  // [-49736, 49712]
    // The 16-bit sum is 0 or more for the sums of [0, 32767] and for those below -32768, which
    // wrap to the sum plus 2^16; every other sum is taken unwrapped. The wrap is added through
    // a mask, with no branch.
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

// The week part of a signed day of the year ([-359, 359]).
constexpr std::int32_t week_part_of(std::int32_t day_of_year) noexcept {
    return day_of_year % days_per_month +
           week_sum_per_month * (day_of_year / days_per_month);  // [-51, 51]
}

// The weekday is the sum of two residues, each in [0, 6], less 7 if it reaches 7: one of the
// year count, its weekday_index with a week part of 0, and one of the day of the year, its week
// part's Euclidean remainder by 7. That holds for every year whose days' sums all lie on one
// side of the 16-bit wrap. A few years, far below 0, have days on both sides; their residue is
// partly_wraps, and their weekday is taken by weekday_index itself.
constexpr std::int8_t partly_wraps = -1;

constexpr std::int32_t week_residue_of(std::int32_t week_part) noexcept {
    return (week_part % days_per_week + days_per_week) % days_per_week;  // [0, 6]
}

constexpr auto year_week_residues = [] {
    std::array<std::int8_t, 2 * largest_year_count + 1> table{};
    for (std::int32_t year_count = -largest_year_count; year_count <= largest_year_count;
         ++year_count) {
        const std::int32_t residue = weekday_index(year_count, 0);
        // The sum of the residues is the weekday where the day's sum wraps as that of week part
        // 0 does. The wrap only ever happens below some sum, so it is enough to check the
        // lowest and the highest week part of the year's days: those of its sign, both in year
        // count 0.
        const auto sum_of_residues_serves = [&](std::int32_t week_part) {
            const std::int32_t sum = residue + week_residue_of(week_part);
            return weekday_index(year_count, week_part) ==
                   (sum < days_per_week ? sum : sum - days_per_week);
        };
        const std::int32_t lowest = year_count > 0 ? 0 : week_part_of(-(days_per_year - 1));
        const std::int32_t highest = year_count < 0 ? 0 : week_part_of(days_per_year - 1);
        table[static_cast<std::size_t>(year_count + largest_year_count)] =
            sum_of_residues_serves(lowest) && sum_of_residues_serves(highest)
                ? static_cast<std::int8_t>(residue)
                : partly_wraps;
    }
    return table;
}();
static_assert(std::count(year_week_residues.begin(), year_week_residues.end(), partly_wraps) == 4,
              "the years whose days' sums lie on both sides of the wrap: year counts -2729 to "
              "-2726");

// The month and day of each day of the year, and its residue of the week sum, signed as the
// count is.
struct date_of_year {
    std::int8_t month;         // [1, 12], and 1 for every negative count
    std::int8_t day;           // [-28, 30]
    std::int8_t week_residue;  // [0, 6]
    std::int8_t unused;        // makes an entry four bytes: one scaled index, no multiplication
};

constexpr std::int32_t date_of_year_offset = days_per_year - 1;  // 359
constexpr auto date_of_year_table = [] {
    std::array<date_of_year, 2 * days_per_year - 1> table{};
    for (std::int32_t day_of_year = -date_of_year_offset; day_of_year <= date_of_year_offset;
         ++day_of_year) {
        const std::int32_t month_count = day_of_year / days_per_month;
        const std::int32_t day_count = day_of_year % days_per_month;
        // Only a negative count gives a month count outside the name table; it falls back to the
        // first month.
        const std::int32_t month_index =
            month_count >= 0 && month_count < months_per_year ? month_count : 0;
        table[static_cast<std::size_t>(day_of_year + date_of_year_offset)] = {
            static_cast<std::int8_t>(month_index + 1), static_cast<std::int8_t>(day_count + 1),
            static_cast<std::int8_t>(week_residue_of(week_part_of(day_of_year))), 0};
    }
    return table;
}();

// The index into day_names of the day `day_of_year` ([-359, 359], signed as the count is) of
// the year with `year_count`: the sum of the residues of the year and of the day, where the
// year has one, and the week sum's own rule where it has none.
constexpr std::uint32_t weekday_of(std::int32_t year_count, std::int32_t day_of_year) noexcept {
    const std::int32_t year_residue =
        year_week_residues[static_cast<std::uint32_t>(year_count + largest_year_count)];
    const std::int32_t day_residue =
        date_of_year_table[static_cast<std::uint32_t>(day_of_year + date_of_year_offset)]
            .week_residue;
    const std::int32_t week_sum = year_residue + day_residue;  // [0, 12]
    std::int32_t weekday = week_sum >= days_per_week ? week_sum - days_per_week : week_sum;
    if (year_residue == partly_wraps) [[unlikely]] {
        weekday = weekday_index(year_count, week_part_of(day_of_year));
    }
    return static_cast<std::uint32_t>(weekday);  // [0, 6]
}

// What to_calendar does: fills every field of `date` but `minutes` from `date.minutes` and
// returns `date`. Constexpr, so that the anchors in calendar.cpp are checked as the library
// builds.
constexpr calendar_date& convert_by_tables(calendar_date& date) noexcept {
    // The two divisions both start from the count, so neither waits for the other.
    const std::int32_t days =
        truncating_division<minutes_per_day>::quotient(date.minutes);  // [-1491308, 1491308]
    const std::int32_t year_count =
        truncating_division<minutes_per_year>::quotient(date.minutes);         // [-4142, 4142]
    const std::int32_t minute_of_day = date.minutes - days * minutes_per_day;  // [-1439, 1439]
    const std::int32_t day_of_year = days - year_count * days_per_year;        // [-359, 359]
    // Each index is 0 or more: taken as an unsigned 32-bit value, it needs no sign extension.
    const time_of_day& time =
        time_of_day_table[static_cast<std::uint32_t>(minute_of_day + time_of_day_offset)];
    const date_of_year& day =
        date_of_year_table[static_cast<std::uint32_t>(day_of_year + date_of_year_offset)];
    date.year = static_cast<std::int16_t>(year_count + base_year);
    date.month = day.month;
    date.month_name = month_names[static_cast<std::size_t>(day.month - 1)];
    date.day = day.day;
    date.day_name = day_names[weekday_of(year_count, day_of_year)];
    date.hour = time.hour;
    date.minute = time.minute;
    return date;
}

// The largest count. Fields each within its range pass it in its year, after 02:07 on day 9 of
// month 7 of last_year.
constexpr std::int32_t largest_count = std::numeric_limits<std::int32_t>::max();
static_assert(base_year + largest_year_count == last_year);

// What from_calendar does: the count of the fields of `date`, the digits of one mixed radix
// (minutes of 60, hours of 24, days of 30, months of 12, years from base_year) once each is
// found in its range, and its names. Constexpr, for the anchors in calendar.cpp.
constexpr date_fault count_by_fields(calendar_date& date) noexcept {
    // Each range as one unsigned comparison: a value below the range wraps above it.
    const auto outside = [](std::int32_t value, std::int32_t first, std::int32_t size) {
        return static_cast<std::uint32_t>(value - first) >= static_cast<std::uint32_t>(size);
    };
    if (outside(date.year, base_year, largest_year_count + 1)) {
        return date_fault::year;
    }
    if (outside(date.month, 1, months_per_year)) {
        return date_fault::month;
    }
    if (outside(date.day, 1, days_per_month)) {
        return date_fault::day;
    }
    if (outside(date.hour, 0, hours_per_day)) {
        return date_fault::hour;
    }
    if (outside(date.minute, 0, minutes_per_hour)) {
        return date_fault::minute;
    }
    const auto year_count = static_cast<std::uint32_t>(date.year - base_year);  // [0, 4142]
    const auto day_of_year =
        static_cast<std::uint32_t>((date.month - 1) * days_per_month + date.day - 1);  // [0, 359]
    const std::uint32_t days = year_count * days_per_year + day_of_year;  // [0, 1491479]
    // Unsigned, where the largest sum, 2147731199, fits.
    const std::uint32_t minutes =
        days * minutes_per_day +
        static_cast<std::uint32_t>(date.hour * minutes_per_hour + date.minute);  // [0, 2147731199]
    if (minutes > static_cast<std::uint32_t>(largest_count)) {
        return date_fault::past_last_count;
    }
    date.minutes = static_cast<std::int32_t>(minutes);
    date.month_name = month_names[static_cast<std::size_t>(date.month - 1)];
    date.day_name = day_names[weekday_of(static_cast<std::int32_t>(year_count),
                                         static_cast<std::int32_t>(day_of_year))];
    return date_fault::none;
}

// What step_months does. Months are counted from month 1 of year 0 in 64 bits, where any year
// and step fit, and divided back into a year and a month by floor division, so that a step
// back from the first month of a year lands in the year before.
constexpr date_fault step_by_months(calendar_date& date, std::int32_t months) noexcept {
    const std::int64_t index =
        std::int64_t{date.year} * months_per_year + (date.month - 1) + months;
    const std::int64_t floor_year =
        (index >= 0 ? index : index - (months_per_year - 1)) / months_per_year;
    if (floor_year < base_year || floor_year > last_year) {
        return date_fault::year;
    }
    calendar_date first{};
    first.year = static_cast<std::int16_t>(floor_year);
    first.month = static_cast<std::int8_t>(index - floor_year * months_per_year + 1);  // [1, 12]
    first.day = 1;
    const date_fault fault = count_by_fields(first);
    if (fault == date_fault::none) {
        date = first;
    }
    return fault;
}

}  // namespace reckon::detail
