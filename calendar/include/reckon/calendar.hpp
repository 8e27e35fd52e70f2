// The reckoning calendar: twelve named months of thirty days, days of 24 hours, hours of 60
// minutes, and a week of seven named days. Minute count 0 is 00:00 on day 1 of the first month
// of year 404.
//
// This header is pure: nothing here performs I/O, allocates, or touches errno.
#pragma once

#include <array>
#include <cstdint>

// RECKON_CALENDAR_API marks what a shared build of the library exports: the conversion, and
// the name tables with their texts, which must be one and the same in the library and its users,
// since to_calendar returns pointers into them and users compare those pointers with the tables.
// Everything else is hidden. CMake's GenerateExportHeader writes calendar_export.hpp for the
// platform and the kind of library built; in a static library the macro is empty.
#include <reckon/calendar_export.hpp>

// The tables and their texts are inline variables, one object in the library and all its users.
// A Windows DLL cannot export one (dllimport and a definition exclude each other): there each
// module has tables and texts of its own, and only the text behind the pointers is the same.
#if defined(_WIN32)
#define RECKON_CALENDAR_TABLE
#else
#define RECKON_CALENDAR_TABLE RECKON_CALENDAR_API
#endif

namespace reckon {

// One minute count together with the calendar fields it stands for. The caller sets `minutes`;
// `to_calendar` fills every other field. The ranges in the comments hold for counts of 0 and
// above; a negative count gives negative fields by truncating division.
struct calendar_date {
    std::int32_t minutes;    // the input, never changed by to_calendar
    const char* month_name;  // an entry of month_names, the same pointer
    const char* day_name;    // an entry of day_names, the same pointer
    std::int16_t year;       // [404, 4546]
    std::int8_t month;       // [1, 12]
    std::int8_t day;         // [1, 30]
    std::int8_t hour;        // [0, 23]
    std::int8_t minute;      // [0, 59]
};

// Each name is an object of its own, and a table's entry is its address, so that the entry and
// the pointer that to_calendar gives are one and the same in every build: a compiler that folds
// `day_names[3]` folds it to the object, which the linker makes one, never to a string literal
// of its own, which it need not merge with the library's.
namespace detail {
RECKON_CALENDAR_TABLE inline constexpr char amber_candle[] = "Amber Candle";
RECKON_CALENDAR_TABLE inline constexpr char wolfs_eye[] = "Wolf's Eye";
RECKON_CALENDAR_TABLE inline constexpr char thawbright[] = "Thawbright";
RECKON_CALENDAR_TABLE inline constexpr char herons_bed[] = "Heron's Bed";
RECKON_CALENDAR_TABLE inline constexpr char green_ember[] = "Green Ember";
RECKON_CALENDAR_TABLE inline constexpr char highsong[] = "Highsong";
RECKON_CALENDAR_TABLE inline constexpr char gold_harvest[] = "Gold Harvest";
RECKON_CALENDAR_TABLE inline constexpr char applemoon[] = "Applemoon";
RECKON_CALENDAR_TABLE inline constexpr char kindlewood[] = "Kindlewood";
RECKON_CALENDAR_TABLE inline constexpr char sleetmark[] = "Sleetmark";
RECKON_CALENDAR_TABLE inline constexpr char owls_hush[] = "Owl's Hush";
RECKON_CALENDAR_TABLE inline constexpr char silver_crown[] = "Silver Crown";
RECKON_CALENDAR_TABLE inline constexpr char brameth[] = "Brameth";
RECKON_CALENDAR_TABLE inline constexpr char kaleth[] = "Kaleth";
RECKON_CALENDAR_TABLE inline constexpr char voreth[] = "Voreth";
RECKON_CALENDAR_TABLE inline constexpr char siveth[] = "Siveth";
RECKON_CALENDAR_TABLE inline constexpr char noleth[] = "Noleth";
RECKON_CALENDAR_TABLE inline constexpr char quoneth[] = "Quoneth";
RECKON_CALENDAR_TABLE inline constexpr char pileth[] = "Pileth";
}  // namespace detail

RECKON_CALENDAR_TABLE inline constexpr std::array<const char*, 12> month_names = {
    detail::amber_candle, detail::wolfs_eye, detail::thawbright,   detail::herons_bed,
    detail::green_ember,  detail::highsong,  detail::gold_harvest, detail::applemoon,
    detail::kindlewood,   detail::sleetmark, detail::owls_hush,    detail::silver_crown,
};

RECKON_CALENDAR_TABLE inline constexpr std::array<const char*, 7> day_names = {
    detail::brameth, detail::kaleth,  detail::voreth, detail::siveth,
    detail::noleth,  detail::quoneth, detail::pileth,
};

// The year of minute count 0.
inline constexpr std::int16_t base_year = 404;

// The days of every month.
inline constexpr std::int32_t days_in_month = 30;

// The year of the largest count, 2147483647 (02:07 on day 9 of Gold Harvest).
inline constexpr std::int16_t last_year = 4546;

// Fills every field of `date` but `minutes` from `date.minutes` and returns `date`.
// Accepts every count; `day_name` always points at one of the seven names. A negative count's
// fields come from truncating division, whose remainders are negative: its minute and hour
// count down from 0, its day from 1 and its year from 404 (-1 gives 00:-1 on day 1 of 404,
// -1440 day 0, -518400 year 403), and its month is 1, Amber Candle, whatever its month count.
RECKON_CALENDAR_API calendar_date& to_calendar(calendar_date& date) noexcept;

// What from_calendar finds wrong with a date: the first field, in the record's order, outside
// its range, or fields within their ranges that are past the largest count.
enum class date_fault : std::uint8_t {
    none,             // the fields name a count
    year,             // not in [base_year, last_year]
    month,            // not in [1, 12]
    day,              // not in [1, 30]
    hour,             // not in [0, 23]
    minute,           // not in [0, 59]
    past_last_count,  // after 02:07 on day 9 of Gold Harvest, 4546
};

// The inverse of to_calendar over the counts from 0 to 2147483647: if some such count has the
// `year`, `month`, `day`, `hour` and `minute` of `date`, sets `minutes` to it and both names as
// to_calendar does, and returns date_fault::none; otherwise leaves `date` as it was and returns
// what is wrong. For every count from 0 up, the five fields that to_calendar gives come back to
// that count. Negative counts are outside its domain, since their fields do not name them: 0
// and -43200 (00:00 on day 1 of Amber Candle, 404, both) give the same five fields. A field
// with a negative part is therefore refused.
RECKON_CALENDAR_API date_fault from_calendar(calendar_date& date) noexcept;

// The first minute of the month `months` after the month of `date`'s year and month (before
// it, if `months` is negative), as a month steps through the calendar, a year of twelve: if
// that minute has a count from 0 up, sets every field of `date` to it (00:00 on day 1) and
// returns date_fault::none; otherwise leaves `date` as it was and returns what is wrong, as
// from_calendar does. Only the year and month of `date` are read.
RECKON_CALENDAR_API date_fault step_months(calendar_date& date, std::int32_t months) noexcept;

}  // namespace reckon
