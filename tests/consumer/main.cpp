#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <reckon/calendar.hpp>
#include <utility>

// Built as C++17, the standard the header asks of its users; a build that compiles this as
// C++20 was made to by reckon's CMake target.
#if __cplusplus >= 202002L
#error "compiled as C++20: the reckon::calendar target asks its users for more than C++17"
#endif

namespace {

// The first minute of year 405 falls on the first weekday; each month and each day after it
// moves one name on in its table.
constexpr std::int32_t first_minute_of_year_405 = 518400;
constexpr std::int32_t minutes_per_day = 1440;
constexpr std::int32_t minutes_per_month = 30 * minutes_per_day;

reckon::calendar_date converted(std::int32_t minutes) {
    reckon::calendar_date date{};
    date.minutes = minutes;
    return reckon::to_calendar(date);
}

// The entries that the names are compared with: taken by a constant index, which the compiler
// may fold to what it knows of the table (and then keep no table in this program), or, built
// with RECKON_CONSUMER_RUN_TIME_INDEX, by an index known only at run time, read from the table.
// Either way the header promises the pointer that to_calendar gives.
template <std::size_t index, std::size_t size>
const char* entry(const std::array<const char*, size>& names, [[maybe_unused]] std::size_t zero) {
#if defined(RECKON_CONSUMER_RUN_TIME_INDEX)
    return names[index + zero];
#else
    return names[index];
#endif
}

// Whether the name of month `index` of year 405 (counted from 0), and that of its day `index`
// after the first, are the entries at `index`.
template <std::size_t index>
bool names_are_entries(std::size_t zero) {
    constexpr auto steps = static_cast<std::int32_t>(index);
    bool same = true;
    if constexpr (index < reckon::month_names.size()) {
        const auto month = converted(first_minute_of_year_405 + minutes_per_month * steps);
        same = same && month.month_name == entry<index>(reckon::month_names, zero);
    }
    if constexpr (index < reckon::day_names.size()) {
        const auto day = converted(first_minute_of_year_405 + minutes_per_day * steps);
        same = same && day.day_name == entry<index>(reckon::day_names, zero);
    }
    return same;
}

template <std::size_t... index>
bool all_names_are_entries(std::size_t zero, std::index_sequence<index...>) {
    return (names_are_entries<index>(zero) && ...);
}

}  // namespace

int main(int argc, char**) {
    const reckon::calendar_date date = converted(583987);
    std::printf("%d %s %d, %02d:%02d, %s\n", date.day, date.month_name, date.year, date.hour,
                date.minute, date.day_name);
    const auto zero = static_cast<std::size_t>(argc - 1);  // 0, unknown to the compiler
    std::printf("names: %s\n",
                all_names_are_entries(zero, std::make_index_sequence<12>{}) ? "same" : "DIFFER");
}
