// The yardstick: reckon as it is plainly written with the C library, fgets into a line
// buffer, strtol and printf. It shares only the calendar conversion with reckon; the
// benchmark times reckon against it and checks that the two write the same bytes.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <reckon/calendar.hpp>

namespace {

int read_count(const char* text) {
    const long value = std::strtol(text, nullptr, 0);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            reckon::calendar_date date{};
            date.minutes = read_count(argv[i]);
            reckon::to_calendar(date);
            std::printf("%02d:%02d %s, %d of %s, %d.\n", date.hour, date.minute, date.day_name,
                        date.day, date.month_name, date.year);
        }
        return 0;
    }
    char line[80];
    for (;;) {
        // Cleared before each read, so that a read shorter than 13 characters finds no text
        // of an earlier line at offset 13 and reads as 0.
        std::memset(line, 0, sizeof line);
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            break;
        }
        reckon::calendar_date date{};
        date.minutes = read_count(line + 13);
        reckon::to_calendar(date);
        std::printf("%3d/%02d/%02d %02d:%02d %s\n", date.year, date.month, date.day, date.hour,
                    date.minute, date.day_name);
    }
    return 0;
}
