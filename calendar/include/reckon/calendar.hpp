// The reckoning calendar: twelve named months of thirty days, days of 24 hours, hours of 60
// minutes, and a week of seven named days. Minute count 0 is 00:00 on day 1 of the first month
// of year 404.
//
// This header is pure: nothing here performs I/O, allocates, or touches errno.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// Each name is kept in a zero-filled slot of name_slot_size bytes, and the tables point at the
// slots, so that a reader may copy or scan a whole slot at once without reading past its end.
inline constexpr std::size_t name_slot_size = 16;

inline constexpr char month_name_slots[12][name_slot_size] = {
    "Amber Candle", "Wolf's Eye", "Thawbright", "Heron's Bed", "Green Ember", "Highsong",
    "Gold Harvest", "Applemoon",  "Kindlewood", "Sleetmark",   "Owl's Hush",  "Silver Crown",
};

inline constexpr char day_name_slots[7][name_slot_size] = {
    "Brameth", "Kaleth", "Voreth", "Siveth", "Noleth", "Quoneth", "Pileth",
};

inline constexpr std::array<const char*, 12> month_names = {
    month_name_slots[0], month_name_slots[1], month_name_slots[2],  month_name_slots[3],
    month_name_slots[4], month_name_slots[5], month_name_slots[6],  month_name_slots[7],
    month_name_slots[8], month_name_slots[9], month_name_slots[10], month_name_slots[11],
};

inline constexpr std::array<const char*, 7> day_names = {
    day_name_slots[0], day_name_slots[1], day_name_slots[2], day_name_slots[3],
    day_name_slots[4], day_name_slots[5], day_name_slots[6],
};

// The year of minute count 0.
inline constexpr std::int16_t base_year = 404;

// Fills every field of `date` but `minutes` from `date.minutes` and returns `date`.
// Accepts every count; `day_name` always points at one of the seven names.
calendar_date& to_calendar(calendar_date& date) noexcept;

}  // namespace reckon
