// The reckoning calendar: twelve named months of thirty days, days of 24 hours, hours of 60
// minutes, and a week of seven named days. Minute count 0 is 00:00 on day 1 of the first month
// of year 404.
//
// This header is pure: nothing here performs I/O, allocates, or touches errno.
#pragma once

#include <array>
#include <cstdint>

// RECKON_CALENDAR_API marks what a shared build of the library exports: the conversion, and
// the name tables, which must be one and the same in the library and its users, since
// to_calendar returns pointers into them and users compare those pointers with the tables.
// Everything else is hidden. CMake's GenerateExportHeader writes calendar_export.hpp for the
// platform and the kind of library built; in a static library the macro is empty.
#include <reckon/calendar_export.hpp>

// The tables are inline variables, defined in every user, which a Windows DLL cannot import
// (dllimport and a definition exclude each other): there each module has its own tables, and
// only the text behind the pointers is the same.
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
    const char* month_name;  // points into month_names
    const char* day_name;    // points into day_names
    std::int16_t year;       // [404, 4546]
    std::int8_t month;       // [1, 12]
    std::int8_t day;         // [1, 30]
    std::int8_t hour;        // [0, 23]
    std::int8_t minute;      // [0, 59]
};

RECKON_CALENDAR_TABLE inline constexpr std::array<const char*, 12> month_names = {
    "Amber Candle", "Wolf's Eye", "Thawbright", "Heron's Bed", "Green Ember", "Highsong",
    "Gold Harvest", "Applemoon",  "Kindlewood", "Sleetmark",   "Owl's Hush",  "Silver Crown",
};

RECKON_CALENDAR_TABLE inline constexpr std::array<const char*, 7> day_names = {
    "Brameth", "Kaleth", "Voreth", "Siveth", "Noleth", "Quoneth", "Pileth",
};

// The year of minute count 0.
inline constexpr std::int16_t base_year = 404;

// Fills every field of `date` but `minutes` from `date.minutes` and returns `date`.
// Accepts every count; `day_name` always points at one of the seven names.
RECKON_CALENDAR_API calendar_date& to_calendar(calendar_date& date) noexcept;

}  // namespace reckon
