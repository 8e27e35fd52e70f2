// Any 32-bit count: to_calendar must give the record of the calendar's plain steps, fields in
// their ranges for counts of 0 and above, and names from the tables.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <reckon/calendar.hpp>

#include "plain_models.hpp"

namespace {

template <std::size_t N>
bool in_table(const char* name, const std::array<const char*, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(std::int32_t)) {
        return -1;  // not an input of this target
    }
    std::int32_t minutes;
    std::memcpy(&minutes, data, sizeof minutes);

    reckon::calendar_date date{};
    date.minutes = minutes;
    reckon::to_calendar(date);
    const reckon::calendar_date plain = reckon::plain::calendar(minutes);

    const bool same = date.minutes == minutes && date.year == plain.year &&
                      date.month == plain.month && date.month_name == plain.month_name &&
                      date.day == plain.day && date.day_name == plain.day_name &&
                      date.hour == plain.hour && date.minute == plain.minute;
    const bool names_known = in_table(date.day_name, reckon::day_names) &&
                             in_table(date.month_name, reckon::month_names);
    const bool in_range =
        minutes < 0 || (date.year >= 404 && date.year <= 4546 && date.month >= 1 &&
                        date.month <= 12 && date.day >= 1 && date.day <= 30 && date.hour >= 0 &&
                        date.hour <= 23 && date.minute >= 0 && date.minute <= 59);
    if (!same || !names_known || !in_range) {
        std::abort();
    }
    return 0;
}
