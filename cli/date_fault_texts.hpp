// What each fault of from_calendar means, in words, for the faces that report it: the C
// interface, and the JavaScript package through the page's module.
#pragma once

#include <array>
#include <reckon/calendar.hpp>

namespace reckon::cli {

// Indexed by the fault's number. The ranges are the calendar's.
static_assert(base_year == 404 && last_year == 4546 && days_in_month == 30 &&
              month_names.size() == 12);
inline constexpr std::array<const char*, 7> date_fault_texts = {
    "the fields name a count",
    "the year is not from 404 to 4546",
    "the month is not from 1 to 12",
    "the day is not from 1 to 30",
    "the hour is not from 0 to 23",
    "the minute is not from 0 to 59",
    "the minute is past the last count, 02:07 on day 9 of Gold Harvest, 4546",
};
static_assert(static_cast<std::size_t>(date_fault::past_last_count) + 1 == date_fault_texts.size());

}  // namespace reckon::cli
