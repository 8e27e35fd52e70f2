/*
 * Gives the library's three calendar functions their bodies, each a single call into the constexpr
 * code of conversion.hpp. The static assertions run that same code on known counts and fields
 * while this file compiles, so a change to the tables or divisions that breaks one of them stops
 * the build.
 */
#include <reckon/calendar.hpp>

#include "conversion.hpp"

namespace reckon {
namespace {

constexpr calendar_date converted(std::int32_t minutes) noexcept {
    calendar_date date{};
    date.minutes = minutes;
    return detail::convert_by_tables(date);
}

// The names are compared as pointers, so they must be the very entries of the name tables, not
// equal text elsewhere.
constexpr bool fields_are(const calendar_date& date, int year, int month, int day, int hour,
                          int minute, std::size_t weekday) noexcept {
    return date.year == year && date.month == month && date.day == day && date.hour == hour &&
           date.minute == minute &&
           date.month_name == month_names[static_cast<std::size_t>(month - 1)] &&
           date.day_name == day_names[weekday];
}

// 583987 is 1 year of 518400 minutes, 45 days and 787 minutes: day 45 is month 2, day 16, and 787
// is 13:07.
static_assert(fields_are(converted(583987), 405, 2, 16, 13, 7, 3),
              "13:07 Siveth, 16 of Wolf's Eye, 405");
static_assert(fields_are(converted(1036799), 405, 12, 30, 23, 59, 2),
              "the last minute of year 405");
static_assert(fields_are(converted(-1), 404, 1, 1, 0, -1, 2),
              "minute -1 is negated, in the first month");
static_assert(fields_are(converted(-2147483647 - 1), -3738, 1, -7, -2, -8, 1),
              "the smallest count");

// The fields of a count from 0 up, back to their count, or what is wrong with them.
constexpr calendar_date counted(int year, int month, int day, int hour, int minute) noexcept {
    calendar_date date{};
    date.minutes = -1;  // kept where the fields are refused
    // The casts narrow before any range check: a month of 257 would become 1 and pass, so
    // arguments must fit their fields.
    date.year = static_cast<std::int16_t>(year);
    date.month = static_cast<std::int8_t>(month);
    date.day = static_cast<std::int8_t>(day);
    date.hour = static_cast<std::int8_t>(hour);
    date.minute = static_cast<std::int8_t>(minute);
    detail::count_by_fields(date);
    return date;
}

static_assert(counted(405, 2, 16, 13, 7).minutes == 583987);
static_assert(fields_are(counted(405, 2, 16, 13, 7), 405, 2, 16, 13, 7, 3),
              "the inverse names the day as to_calendar does");
static_assert(counted(404, 1, 1, 0, 0).minutes == 0);
static_assert(counted(4546, 7, 9, 2, 7).minutes == 2147483647, "the largest count");
static_assert(counted(4546, 7, 9, 2, 8).minutes == -1, "the minute after it has no count");

constexpr calendar_date stepped(int year, int month, std::int32_t months) noexcept {
    calendar_date date = counted(year, month, 1, 0, 0);
    detail::step_by_months(date, months);
    return date;
}

// Month index 405 * 12 - 1 = 4859 divides into year 404 and remainder 11, month 12.
static_assert(stepped(405, 1, -1).minutes == counted(404, 12, 1, 0, 0).minutes,
              "a step back from the first month lands in the year before");
static_assert(stepped(404, 12, 13).minutes == counted(406, 1, 1, 0, 0).minutes);
static_assert(stepped(404, 1, -1).minutes == 0, "no month before the first: left as it was");
static_assert(stepped(4546, 7, 1).minutes == counted(4546, 7, 1, 0, 0).minutes,
              "the month after the last count's has no first minute: left as it was");

}  // namespace

calendar_date& to_calendar(calendar_date& date) noexcept { return detail::convert_by_tables(date); }

// Faults are found in the order year to minute, then the total; `date` is written only when there
// is none.
date_fault from_calendar(calendar_date& date) noexcept { return detail::count_by_fields(date); }

// Reads only the year and month; success replaces the whole record with 00:00 on day 1, dropping
// its day and time, and a fault leaves it unchanged.
date_fault step_months(calendar_date& date, std::int32_t months) noexcept {
    return detail::step_by_months(date, months);
}

}  // namespace reckon
