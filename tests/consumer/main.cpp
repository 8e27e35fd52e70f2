#include <cstdio>
#include <reckon/calendar.hpp>

// Built as C++17, the standard the header asks of its users; a build that compiles this as
// C++20 was made to by reckon's CMake target.
#if __cplusplus >= 202002L
#error "compiled as C++20: the reckon::calendar target asks its users for more than C++17"
#endif

int main() {
    reckon::calendar_date date{};
    date.minutes = 583987;
    reckon::to_calendar(date);
    std::printf("%d %s %d, %02d:%02d, %s\n", date.day, date.month_name, date.year, date.hour,
                date.minute, date.day_name);
}
