// The reckoning calendar: twelve named months of thirty days, days of 24 hours, hours of 60
// minutes, and a week of seven named days. Minute count 0 is 00:00 on day 1 of the first month
// of year 404.
//
// This header is pure: nothing here performs I/O, allocates, or touches errno.
#pragma once

#include <array>
#include <cstddef>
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

// Each name is kept in a slot of name_slot_size bytes: its text, zero bytes, and in the slot's
// last byte the text's length. The tables point at the slots, so that a reader may copy a whole
// slot at once without reading past its end, and learn the length without a search.
inline constexpr std::size_t name_slot_size = 16;
using name_slot = std::array<char, name_slot_size>;

template <std::size_t size>
constexpr name_slot make_name_slot(const char (&text)[size]) noexcept {
    static_assert(size < name_slot_size, "the text, its zero byte and its length");
    name_slot slot{};
    for (std::size_t i = 0; i + 1 < size; ++i) {
        slot[i] = text[i];
    }
    slot[name_slot_size - 1] = static_cast<char>(size - 1);
    return slot;
}

RECKON_CALENDAR_TABLE inline constexpr name_slot month_name_slots[12] = {
    make_name_slot("Amber Candle"), make_name_slot("Wolf's Eye"),  make_name_slot("Thawbright"),
    make_name_slot("Heron's Bed"),  make_name_slot("Green Ember"), make_name_slot("Highsong"),
    make_name_slot("Gold Harvest"), make_name_slot("Applemoon"),   make_name_slot("Kindlewood"),
    make_name_slot("Sleetmark"),    make_name_slot("Owl's Hush"),  make_name_slot("Silver Crown"),
};

RECKON_CALENDAR_TABLE inline constexpr name_slot day_name_slots[7] = {
    make_name_slot("Brameth"), make_name_slot("Kaleth"), make_name_slot("Voreth"),
    make_name_slot("Siveth"),  make_name_slot("Noleth"), make_name_slot("Quoneth"),
    make_name_slot("Pileth"),
};

RECKON_CALENDAR_TABLE inline constexpr std::array<const char*, 12> month_names = {
    month_name_slots[0].data(), month_name_slots[1].data(),  month_name_slots[2].data(),
    month_name_slots[3].data(), month_name_slots[4].data(),  month_name_slots[5].data(),
    month_name_slots[6].data(), month_name_slots[7].data(),  month_name_slots[8].data(),
    month_name_slots[9].data(), month_name_slots[10].data(), month_name_slots[11].data(),
};

RECKON_CALENDAR_TABLE inline constexpr std::array<const char*, 7> day_names = {
    day_name_slots[0].data(), day_name_slots[1].data(), day_name_slots[2].data(),
    day_name_slots[3].data(), day_name_slots[4].data(), day_name_slots[5].data(),
    day_name_slots[6].data(),
};

// The year of minute count 0.
inline constexpr std::int16_t base_year = 404;

// Fills every field of `date` but `minutes` from `date.minutes` and returns `date`.
// Accepts every count; `day_name` always points at one of the seven names.
RECKON_CALENDAR_API calendar_date& to_calendar(calendar_date& date) noexcept;

}  // namespace reckon
