// The two output forms, written byte for byte as printf would write them:
//   long form  (argument mode): "%02d:%02d %s, %d of %s, %d.\n"
//                               hour, minute, day_name, day, month_name, year
//   short form (filter mode):   "%3d/%02d/%02d %02d:%02d %s\n"
//                               year, month, day, hour, minute, day_name
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <reckon/calendar.hpp>
#include <string_view>

namespace reckon::cli {

// The most characters that "%d" writes for any value of T: its digits and a minus sign.
template <typename T>
inline constexpr std::size_t widest_decimal = std::numeric_limits<T>::digits10 + 2;

template <std::size_t N>
constexpr std::size_t longest_name(const std::array<const char*, N>& names) noexcept {
    std::size_t longest = 0;
    for (const char* name : names) {
        longest = std::max(longest, std::string_view(name).size());
    }
    return longest;
}

// The most bytes one line of each form can take, derived from the field types and the name
// tables.
inline constexpr std::size_t long_form_size = widest_decimal<std::int8_t> + 1 +
                                              widest_decimal<std::int8_t> + 1      // "hh:mm "
                                              + longest_name(day_names) + 2        // "Siveth, "
                                              + widest_decimal<std::int8_t> + 4    // "16 of "
                                              + longest_name(month_names) + 2      // "Wolf's Eye, "
                                              + widest_decimal<std::int16_t> + 2;  // "405.\n"

inline constexpr std::size_t short_form_size =
    widest_decimal<std::int16_t> + 1 + widest_decimal<std::int8_t> + 1   // "405/02/"
    + widest_decimal<std::int8_t> + 1                                    // "16 "
    + widest_decimal<std::int8_t> + 1 + widest_decimal<std::int8_t> + 1  // "13:07 "
    + longest_name(day_names) + 1;                                       // "Siveth\n"

// The writers copy texts in whole entries: a name with the separators around it in its line
// (at most " of " before it and ", " after it) and its length, in a whole number of 8-byte
// words, is the largest.
inline constexpr std::size_t name_entry_size =
    (longest_name(month_names) + std::string_view(" of , ").size() + 1 + 7) / 8 * 8;

// The room that a writer needs at `out`: the longest line, and as much again as the largest
// entry, whose excess past the line's end is left there.
inline constexpr std::size_t long_form_room = long_form_size + name_entry_size;
inline constexpr std::size_t short_form_room = short_form_size + name_entry_size;

// Each writes one line of its form for `date`, whose names come from the calendar's tables, at
// `out`, which has the form's room, and returns the end of the line.
char* write_long_form(char* out, const calendar_date& date) noexcept;
char* write_short_form(char* out, const calendar_date& date) noexcept;

}  // namespace reckon::cli
