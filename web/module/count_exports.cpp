// The count field and the month: the count text rule, both output forms, the fields of a count,
// the name tables, and the sheet of one month with each day's weekday and count. Every fact the
// page shows about the calendar comes from here.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <reckon/calendar.hpp>
#include <string_view>

#include "count_text.hpp"
#include "date_fault_texts.hpp"
#include "exports.hpp"
#include "line_forms.hpp"

namespace {

using reckon::calendar_date;

// The count field's text, as UTF-8. The page takes at most count_text_limit characters, each of
// at most three bytes in UTF-8 (a character beyond the first 65536 is two of the page's): as
// many as the longest argument that Linux passes to a program (MAX_ARG_STRLEN, 128 KiB), so
// that any text the program can be given as an argument reads the same in the page.
constexpr std::size_t count_text_limit = 128 * 1024;
char count_text[3 * count_text_limit];

// One line of either form, with the room the writers ask for.
char line[std::max(reckon::cli::long_form_room, reckon::cli::short_form_room)];

calendar_date converted(std::int32_t minutes) noexcept {
    calendar_date date{};
    date.minutes = minutes;
    return reckon::to_calendar(date);
}

// The index of the weekday of `date` in day_names, where its name points.
std::int32_t weekday_index(const calendar_date& date) noexcept {
    std::int32_t index = 0;
    while (reckon::day_names[static_cast<std::size_t>(index)] != date.day_name) {
        ++index;
    }
    return index;
}

constexpr std::int32_t days_per_month = reckon::days_in_month;
constexpr auto months_per_year = static_cast<std::int32_t>(reckon::month_names.size());

// Whether `value` fits the field type T. A month step counts from the year and month as they
// are, so one beyond its type is refused there rather than held at the type's end, from which
// it would step to another month.
template <typename T>
constexpr bool fits(std::int32_t value) noexcept {
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// A record of the fields that JavaScript gives as 32-bit values. A value beyond a field's type
// is beyond its range too: it is held at the type's end, which from_calendar refuses as it
// refuses any value outside the range.
calendar_date date_of_fields(std::int32_t year, std::int32_t month, std::int32_t day,
                             std::int32_t hour, std::int32_t minute) noexcept {
    const auto held = [](std::int32_t value, auto type_of) {
        using T = decltype(type_of);
        return static_cast<T>(std::clamp<std::int32_t>(value, std::numeric_limits<T>::min(),
                                                       std::numeric_limits<T>::max()));
    };
    calendar_date date{};
    date.year = held(year, std::int16_t{});
    date.month = held(month, std::int8_t{});
    date.day = held(day, std::int8_t{});
    date.hour = held(hour, std::int8_t{});
    date.minute = held(minute, std::int8_t{});
    return date;
}

// The count of `hour`:`minute` on `day` of `month` of `year` by from_calendar, if it has one.
std::optional<std::int32_t> count_of(std::int32_t year, std::int32_t month, std::int32_t day,
                                     std::int32_t hour, std::int32_t minute) noexcept {
    calendar_date date = date_of_fields(year, month, day, hour, minute);
    if (reckon::from_calendar(date) != reckon::date_fault::none) {
        return std::nullopt;
    }
    return date.minutes;
}

// The month `months` after `month` of `year` (before it, if negative), by step_months, if its
// first day has a count.
struct month_of_year {
    std::int32_t year = 0;  // 0: no such month
    std::int32_t month = 0;
};

month_of_year month_shifted(std::int32_t year, std::int32_t month, std::int32_t months) noexcept {
    if (!fits<std::int16_t>(year) || !fits<std::int8_t>(month)) {
        return {};
    }
    calendar_date date{};
    date.year = static_cast<std::int16_t>(year);
    date.month = static_cast<std::int8_t>(month);
    if (reckon::step_months(date, months) != reckon::date_fault::none) {
        return {};
    }
    return {date.year, date.month};
}

// One month as the page draws it: each day's weekday, and its count at the chosen time of day.
struct sheet_day {
    std::int32_t weekday;                 // [0, 6]
    std::optional<std::int32_t> minutes;  // none: that minute is past the 32-bit range
};

struct month_sheet {
    sheet_day days[days_per_month];
    // The weekdays of the last day before the month and the first day after it, where those
    // have counts, and whether each runs on from the month by one name, as days within a year
    // do. At the turn of a year it does not: the week jumps.
    std::optional<std::int32_t> weekday_before;
    std::optional<std::int32_t> weekday_after;
};

month_sheet sheet;

// Whether `later` is the weekday that follows `earlier` in day_names, the last followed by
// the first.
bool follows(std::int32_t earlier, std::int32_t later) noexcept {
    return (earlier + 1) % static_cast<std::int32_t>(reckon::day_names.size()) == later;
}

}  // namespace

// The count text: the page writes up to count_text_capacity() bytes at count_text_buffer() and
// reads the count of the first `size` of them.
RECKON_PAGE_EXPORT(count_text_buffer) char* count_text_buffer() { return count_text; }
RECKON_PAGE_EXPORT(count_text_capacity) std::int32_t count_text_capacity() {
    return sizeof count_text;
}
RECKON_PAGE_EXPORT(read_count_text) std::int32_t read_count_text(std::int32_t size) {
    return reckon::cli::read_count({count_text, static_cast<std::size_t>(size)});
}

// The long or the short form of a count, written at line_buffer(); each returns its length.
RECKON_PAGE_EXPORT(line_buffer) const char* line_buffer() { return line; }
RECKON_PAGE_EXPORT(write_long_form) std::int32_t write_long_form(std::int32_t minutes) {
    return static_cast<std::int32_t>(reckon::cli::write_long_form(line, converted(minutes)) - line);
}
RECKON_PAGE_EXPORT(write_short_form) std::int32_t write_short_form(std::int32_t minutes) {
    return static_cast<std::int32_t>(reckon::cli::write_short_form(line, converted(minutes)) -
                                     line);
}

// One record, as the JavaScript package reads it: minutes, year, month, day, hour, minute, and
// the indexes of its month's and its weekday's names in the tables.
std::int32_t record[8];

void put_record(const calendar_date& date) noexcept {
    record[0] = date.minutes;
    record[1] = date.year;
    record[2] = date.month;
    record[3] = date.day;
    record[4] = date.hour;
    record[5] = date.minute;
    record[6] = date.month - 1;
    record[7] = weekday_index(date);
}

RECKON_PAGE_EXPORT(record_fields) const std::int32_t* record_fields() { return record; }

// The record of `minutes`, by to_calendar, at record_fields().
RECKON_PAGE_EXPORT(convert) void convert(std::int32_t minutes) { put_record(converted(minutes)); }

// The record of the count that has these fields, by from_calendar, at record_fields(); returns
// 0, or the number of what is wrong with them, which fault_text() names.
RECKON_PAGE_EXPORT(convert_fields)
std::int32_t convert_fields(std::int32_t year, std::int32_t month, std::int32_t day,
                            std::int32_t hour, std::int32_t minute) {
    calendar_date date = date_of_fields(year, month, day, hour, minute);
    const reckon::date_fault fault = reckon::from_calendar(date);
    if (fault == reckon::date_fault::none) {
        put_record(date);
    }
    return static_cast<std::int32_t>(fault);
}
RECKON_PAGE_EXPORT(fault_text) const char* fault_text(std::int32_t fault) {
    return reckon::cli::date_fault_texts[static_cast<std::size_t>(fault)];
}

// The name tables: their sizes, and each name as a zero-terminated text.
RECKON_PAGE_EXPORT(day_name_count) std::int32_t day_name_count() {
    return static_cast<std::int32_t>(reckon::day_names.size());
}
RECKON_PAGE_EXPORT(day_name) const char* day_name(std::int32_t index) {
    return reckon::day_names[static_cast<std::size_t>(index)];
}
RECKON_PAGE_EXPORT(month_name) const char* month_name(std::int32_t month) {
    return reckon::month_names[static_cast<std::size_t>(month - 1)];
}

// The month `months` after `month` of `year`: its year and its month, both 0 if its first day
// has no count (before count 0 or past the 32-bit range).
RECKON_PAGE_EXPORT(shifted_year)
std::int32_t shifted_year(std::int32_t year, std::int32_t month, std::int32_t months) {
    return month_shifted(year, month, months).year;
}
RECKON_PAGE_EXPORT(shifted_month)
std::int32_t shifted_month(std::int32_t year, std::int32_t month, std::int32_t months) {
    return month_shifted(year, month, months).month;
}
RECKON_PAGE_EXPORT(months_in_year) std::int32_t months_in_year() { return months_per_year; }

// Opens the sheet of `month` of `year` with each day's count at `hour`:`minute`; 0 if the
// month's first day has no count, 1 otherwise. The sheet_ functions then read it.
RECKON_PAGE_EXPORT(open_sheet)
std::int32_t open_sheet(std::int32_t year, std::int32_t month, std::int32_t hour,
                        std::int32_t minute) {
    const std::optional<std::int32_t> first = count_of(year, month, 1, 0, 0);
    if (!first) {
        return 0;
    }
    std::int32_t weekday = 0;
    for (std::int32_t day = 1; day <= days_per_month; ++day) {
        // A day has a weekday of its own while its first minute has a count. After the last
        // count, on the last day of the range, the week runs on a name a day, as within any month.
        if (const std::optional<std::int32_t> day_start = count_of(year, month, day, 0, 0)) {
            weekday = weekday_index(converted(*day_start));
        } else {
            weekday = (weekday + 1) % day_name_count();
        }
        sheet.days[day - 1] = {weekday, count_of(year, month, day, hour, minute)};
    }
    sheet.weekday_before.reset();
    if (*first > 0) {
        sheet.weekday_before = weekday_index(converted(*first - 1));
    }
    sheet.weekday_after.reset();
    const month_of_year next = month_shifted(year, month, 1);
    if (next.year != 0) {
        sheet.weekday_after = weekday_index(converted(*count_of(next.year, next.month, 1, 0, 0)));
    }
    return 1;
}
RECKON_PAGE_EXPORT(sheet_day_count) std::int32_t sheet_day_count() {
    return static_cast<std::int32_t>(days_per_month);
}
RECKON_PAGE_EXPORT(sheet_weekday) std::int32_t sheet_weekday(std::int32_t day) {
    return sheet.days[day - 1].weekday;
}
// Whether `day` has a count at the sheet's time of day, and that count.
RECKON_PAGE_EXPORT(sheet_has_count) std::int32_t sheet_has_count(std::int32_t day) {
    return sheet.days[day - 1].minutes.has_value() ? 1 : 0;
}
RECKON_PAGE_EXPORT(sheet_count) std::int32_t sheet_count(std::int32_t day) {
    return sheet.days[day - 1].minutes.value_or(0);
}
// The weekday of the day before the month, and of the day after it; -1 where that day has no
// count. And whether the week runs on into the month, and out of it, by one name.
RECKON_PAGE_EXPORT(sheet_weekday_before) std::int32_t sheet_weekday_before() {
    return sheet.weekday_before.value_or(-1);
}
RECKON_PAGE_EXPORT(sheet_weekday_after) std::int32_t sheet_weekday_after() {
    return sheet.weekday_after.value_or(-1);
}
RECKON_PAGE_EXPORT(sheet_week_runs_in) std::int32_t sheet_week_runs_in() {
    return !sheet.weekday_before || follows(*sheet.weekday_before, sheet.days[0].weekday) ? 1 : 0;
}
RECKON_PAGE_EXPORT(sheet_week_runs_out) std::int32_t sheet_week_runs_out() {
    return !sheet.weekday_after ||
                   follows(sheet.days[days_per_month - 1].weekday, *sheet.weekday_after)
               ? 1
               : 0;
}
