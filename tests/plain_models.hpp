// The program's rules written the plain way, with the C library and signed arithmetic step by
// step, as the yardstick that the tests and fuzzers hold the fast code to.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <reckon/calendar.hpp>
#include <string>

namespace reckon::plain {

// The count text rule: strtol with base 0, saturated to 32 bits. Stops at a zero byte.
inline std::int32_t count(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 0);
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// The calendar's steps as they are defined: truncating signed divisions, the week sum in 16
// bits, and where that is negative the Euclidean remainder of the unwrapped sum.
inline calendar_date calendar(std::int32_t minutes) {
    calendar_date date{};
    date.minutes = minutes;
    const std::int32_t hours = minutes / 60;
    const std::int32_t days = hours / 24;
    const std::int32_t year_count = days / 360;
    const std::int32_t day_of_year = days % 360;
    const std::int32_t month_count = day_of_year / 30;
    const std::int32_t day_count = day_of_year % 30;
    const std::int32_t month_index = (month_count >= 0 && month_count <= 11) ? month_count : 0;
    const std::int32_t sum = (year_count - 1) * 12 + day_count + 2 * month_count;
    const auto sum_16 = static_cast<std::int16_t>(sum);
    const std::int32_t weekday = sum_16 >= 0 ? sum_16 % 7 : ((sum % 7) + 7) % 7;
    date.year = static_cast<std::int16_t>(year_count + base_year);
    date.month = static_cast<std::int8_t>(month_index + 1);
    date.month_name = month_names[static_cast<std::size_t>(month_index)];
    date.day = static_cast<std::int8_t>(day_count + 1);
    date.day_name = day_names[static_cast<std::size_t>(weekday)];
    date.hour = static_cast<std::int8_t>(hours % 24);
    date.minute = static_cast<std::int8_t>(minutes % 60);
    return date;
}

inline std::string long_form(const calendar_date& d) {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%02d:%02d %s, %d of %s, %d.\n", d.hour,
                                d.minute, d.day_name, d.day, d.month_name, d.year);
    return {line, static_cast<std::size_t>(n)};
}

inline std::string short_form(const calendar_date& d) {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%3d/%02d/%02d %02d:%02d %s\n", d.year, d.month,
                                d.day, d.hour, d.minute, d.day_name);
    return {line, static_cast<std::size_t>(n)};
}

// Filter mode as it is plainly written: fgets into an 80-byte buffer, the count text from
// offset 13 (a read shorter than that reads as 0), the short form for each read.
inline std::string filter(const std::string& input) {
    if (input.empty()) {
        return {};
    }
#if defined(_WIN32)
    // Windows has no stream in memory: a temporary file, in binary mode, so that the bytes
    // are the rule's own there too.
    std::FILE* const in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
#else
    std::string copy = input;
    FILE* const in = fmemopen(copy.data(), copy.size(), "r");
#endif
    std::string output;
    char line[80];
    long start = 0;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        // A zero byte cuts strlen short, so the read's length comes from the stream position.
        const long taken = std::ftell(in) - start;
        start += taken;
        const std::int32_t minutes = taken > 13 ? count(line + 13) : 0;
        output += short_form(calendar(minutes));
    }
    std::fclose(in);
    return output;
}

}  // namespace reckon::plain
