#include <reckon/calendar.hpp>

namespace reckon {
namespace {

constexpr std::uint32_t minutes_per_hour = 60;
constexpr std::uint32_t hours_per_day = 24;
constexpr std::uint32_t minutes_per_day = minutes_per_hour * hours_per_day;
constexpr std::uint32_t days_per_month = 30;
constexpr std::uint32_t months_per_year = 12;
constexpr std::uint32_t days_per_year = days_per_month * months_per_year;
static_assert(month_names.size() == months_per_year);

// How far one month and one year move the week sum below. A month of 30 days moves the week by
// 30 % 7 = 2 names; a year moves it by 12 (12 % 7 = 5), not by the 3 that 360 days would, so
// the first day of a year comes three names after the last day of the year before.
constexpr std::int32_t week_sum_per_month = 2;
constexpr std::int32_t week_sum_per_year = 12;
constexpr auto days_per_week = static_cast<std::int32_t>(day_names.size());

// Returns the index into day_names of the day with the given year, month and day counts (all
// counted from 0). The week sum is defined in signed 16 bits, and its truncating remainder is the
// weekday wherever that 16-bit sum is 0 or more. Elsewhere (year 404, negative counts, years
// after 3131) that remainder could be negative, so there the weekday is the Euclidean remainder
// of the sum taken without the 16-bit wrap; this keeps the week running on by the calendar's own
// rule and every index in [0, 6].
constexpr std::int32_t weekday_index(std::int32_t year_count, std::int32_t month_count,
                                     std::int32_t day_count) noexcept {
    const std::int32_t sum = (year_count - 1) * week_sum_per_year + day_count +
                             week_sum_per_month * month_count;  // [-49736, 49712]
    const auto sum_16 = static_cast<std::int16_t>(sum);         // wraps modulo 2^16
    const std::int32_t week_sum = sum_16 >= 0 ? sum_16 : sum;   // [-49736, 32767]
    // Adding a multiple of 7 that makes every sum positive turns the truncating remainder into
    // the Euclidean one, with one division and no branch.
    constexpr std::int32_t positive_offset = 7106 * days_per_week;  // 49742
    const auto positive_sum = static_cast<std::uint32_t>(week_sum + positive_offset);
    return static_cast<std::int32_t>(positive_sum % static_cast<std::uint32_t>(days_per_week));
}

static_assert(weekday_index(1, 0, 0) == 0, "the first day of year 405 is Brameth");
static_assert(weekday_index(0, 0, 0) == 2, "week sum -12 gives Voreth");
static_assert(weekday_index(4142, 6, 8) == 5, "the largest count falls on a Quoneth");
static_assert(weekday_index(-4142, -6, -8) == 1, "the 16-bit sum of the smallest count wraps");

}  // namespace

calendar_date& to_calendar(calendar_date& date) noexcept {
    // Every division truncates toward zero, so a negative count gives the fields of its
    // magnitude, negated. The divisions are made on the magnitude, unsigned (which is cheaper),
    // and the sign is put back here, in one place.
    const bool negative = date.minutes < 0;
    const std::uint32_t magnitude = negative ? 0U - static_cast<std::uint32_t>(date.minutes)
                                             : static_cast<std::uint32_t>(date.minutes);
    const auto signed_as_count = [negative](std::uint32_t field) {
        const auto value = static_cast<std::int32_t>(field);
        return negative ? -value : value;
    };

    // Whole days first, then hour and minute from the minute of the day: the same fields as
    // dividing by 60 and then by 24, with the day's division off the path to the time of day.
    const std::uint32_t days = magnitude / minutes_per_day;
    const std::uint32_t minute_of_day = magnitude % minutes_per_day;
    const std::int32_t hour = signed_as_count(minute_of_day / minutes_per_hour);    // [0, 23]
    const std::int32_t minute = signed_as_count(minute_of_day % minutes_per_hour);  // [0, 59]
    const std::int32_t year_count = signed_as_count(days / days_per_year);          // [-4142, 4142]
    const std::uint32_t day_of_year = days % days_per_year;
    const std::int32_t month_count = signed_as_count(day_of_year / days_per_month);  // [0, 11]
    const std::int32_t day_count = signed_as_count(day_of_year % days_per_month);    // [0, 29]

    // Only a negative count gives a month count outside the table; it falls back to the first
    // month.
    const std::int32_t month_index =
        (month_count >= 0 && month_count < static_cast<std::int32_t>(months_per_year)) ? month_count
                                                                                       : 0;

    date.year = static_cast<std::int16_t>(year_count + base_year);
    date.month = static_cast<std::int8_t>(month_index + 1);
    date.month_name = month_names[static_cast<std::size_t>(month_index)];
    date.day = static_cast<std::int8_t>(day_count + 1);
    date.day_name =
        day_names[static_cast<std::size_t>(weekday_index(year_count, month_count, day_count))];
    date.hour = static_cast<std::int8_t>(hour);
    date.minute = static_cast<std::int8_t>(minute);
    return date;
}

}  // namespace reckon
