#include <reckon/calendar.hpp>

#include "conversion.hpp"

namespace reckon {
namespace {

constexpr calendar_date converted(std::int32_t minutes) noexcept {
    calendar_date date{};
    date.minutes = minutes;
    return detail::convert_by_tables(date);
}

constexpr bool fields_are(const calendar_date& date, int year, int month, int day, int hour,
                          int minute, std::size_t weekday) noexcept {
    return date.year == year && date.month == month && date.day == day && date.hour == hour &&
           date.minute == minute &&
           date.month_name == month_names[static_cast<std::size_t>(month - 1)] &&
           date.day_name == day_names[weekday];
}

static_assert(fields_are(converted(583987), 405, 2, 16, 13, 7, 3),
              "13:07 Siveth, 16 of Wolf's Eye, 405");
static_assert(fields_are(converted(1036799), 405, 12, 30, 23, 59, 2),
              "the last minute of year 405");
static_assert(fields_are(converted(-1), 404, 1, 1, 0, -1, 2),
              "minute -1 is negated, in the first month");
static_assert(fields_are(converted(-2147483647 - 1), -3738, 1, -7, -2, -8, 1),
              "the smallest count");

}  // namespace

calendar_date& to_calendar(calendar_date& date) noexcept { return detail::convert_by_tables(date); }

}  // namespace reckon
