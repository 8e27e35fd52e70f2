#include <cstdio>
#include <reckon/calendar.hpp>

int main() {
    reckon::calendar_date date{};
    date.minutes = 583987;
    reckon::to_calendar(date);
    std::printf("%d %s %d, %02d:%02d, %s\n", date.day, date.month_name, date.year, date.hour,
                date.minute, date.day_name);
}
