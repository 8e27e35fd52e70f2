#include "line_forms.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_order.hpp"

namespace reckon::cli {
namespace {

// Each writer below puts its text at `out` and returns the end of it. Most write a fixed
// number of bytes and then step on by the length of the text, with no branch on the length:
// lines of counts of both signs and of years of three and four digits mix freely in a log.

// "00" "01" ... "99": the year's digits are taken two at a time, halving the divisions.
constexpr std::array<char, 200> two_digit_table = [] {
    std::array<char, 200> table{};
    for (std::size_t i = 0; i < 100; ++i) {
        table[2 * i] = static_cast<char>('0' + i / 10);
        table[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

template <std::size_t size>
char* write_literal(char* out, const char (&text)[size]) noexcept {
    std::memcpy(out, text, size - 1);
    return out + size - 1;
}

// Any value, as printf writes it with "%0<width>d" (fill '0') or "%<width>d" (fill ' '): at
// least `width` characters, zeros between the sign and the digits, spaces before the sign.
// This is the path of the values that no count gives; the writers below take it only for
// those.
template <std::size_t width, char fill>
[[gnu::noinline]] char* write_any_decimal(char* out, std::int16_t value) noexcept {
    unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);  // [0, 32768]
    const std::size_t digit_count = magnitude < 10      ? 1
                                    : magnitude < 100   ? 2
                                    : magnitude < 1000  ? 3
                                    : magnitude < 10000 ? 4
                                                        : 5;
    const std::size_t length = digit_count + (value < 0 ? 1U : 0U);
    const std::size_t padding = width > length ? width - length : 0;
    for (std::size_t i = 0; fill == ' ' && i < padding; ++i) {
        *out++ = ' ';
    }
    if (value < 0) {
        *out++ = '-';
    }
    for (std::size_t i = 0; fill == '0' && i < padding; ++i) {
        *out++ = '0';
    }
    char* const end = out + digit_count;
    char* first = end;
    for (; magnitude >= 10; magnitude /= 10) {
        *--first = static_cast<char>('0' + magnitude % 10);
    }
    first[-1] = static_cast<char>('0' + magnitude);
    return end;
}

// Every field that a count gives lies in [-99, 99], but for the year: a field is written by
// one table look-up whatever its sign, since half the counts of a spread input are negative
// and a branch on the sign would be mispredicted as often. Each entry holds the field's text
// as "%02d" or "%d" writes it (at most "-99") and in its last byte the text's length; the
// whole entry is copied, as a name slot is.
constexpr int smallest_field = -99;
constexpr int largest_field = 99;
constexpr std::size_t field_entry_size = 4;  // "-99" and its length
using field_table =
    std::array<std::array<char, field_entry_size>, largest_field - smallest_field + 1>;

constexpr field_table make_field_table(std::size_t width) {
    field_table table{};
    for (int value = smallest_field; value <= largest_field; ++value) {
        auto& entry = table[static_cast<std::size_t>(value - smallest_field)];
        const unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);  // [0, 99]
        std::size_t length = 0;
        if (value < 0) {
            entry[length++] = '-';
        }
        if (magnitude >= 10 || (width == 2 && value >= 0)) {  // "-7" is two characters already
            entry[length++] = static_cast<char>('0' + magnitude / 10);
        }
        entry[length++] = static_cast<char>('0' + magnitude % 10);
        entry[field_entry_size - 1] = static_cast<char>(length);
    }
    return table;
}
constexpr field_table zero_filled_fields = make_field_table(2);  // "%02d"
constexpr field_table plain_fields = make_field_table(0);        // "%d"

char* write_field(char* out, const field_table& table, std::int8_t value) noexcept {
    const auto& entry = table[static_cast<std::size_t>(value - smallest_field)];
    std::memcpy(out, entry.data(), field_entry_size);
    return out + static_cast<unsigned char>(entry[field_entry_size - 1]);
}

// "%02d": month, day, hour and minute.
char* write_two_digit_field(char* out, std::int8_t value) noexcept {
    if (value < smallest_field || value > largest_field) [[unlikely]] {
        return write_any_decimal<2, '0'>(out, value);
    }
    return write_field(out, zero_filled_fields, value);
}

// "%d" of the day of the month.
char* write_day_of_month(char* out, std::int8_t value) noexcept {
    if (value < smallest_field || value > largest_field) [[unlikely]] {
        return write_any_decimal<0, ' '>(out, value);
    }
    return write_field(out, plain_fields, value);
}

// The year, [-3738, 4546] for any count, as "%3d" (width 3) or "%d" (width 0) writes it, with no
// branch on its sign or its number of digits. The text is put together in a 64-bit word whose
// byte i is the text's byte i: the four digits of the magnitude in the high four bytes, spaces
// in place of every byte before the first significant digit, the sign in the byte just before
// it; the word is then shifted so that it starts with the text.
template <std::size_t width>
char* write_year(char* out, std::int16_t value) noexcept {
    static_assert(width <= 4, "the sign and padding fit before the four digits");
    if (value < -9999 || value > 9999) [[unlikely]] {
        return write_any_decimal<width, ' '>(out, value);
    }
    const bool negative = value < 0;
    const unsigned magnitude =
        negative ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);  // [0, 9999]
    const unsigned digit_count = 1U + (magnitude >= 10 ? 1U : 0U) + (magnitude >= 100 ? 1U : 0U) +
                                 (magnitude >= 1000 ? 1U : 0U);  // [1, 4]
    const unsigned length =
        std::max<unsigned>(width, digit_count + (negative ? 1U : 0U));  // [1, 5]
    const auto pair = [](unsigned two_digits) {  // [0, 99], its first digit in the low byte
        return std::uint64_t{static_cast<unsigned char>(two_digit_table[2 * two_digits])} |
               std::uint64_t{static_cast<unsigned char>(two_digit_table[2 * two_digits + 1])} << 8;
    };
    const std::uint64_t digits = pair(magnitude / 100) << 32 | pair(magnitude % 100) << 48;
    const std::uint64_t significant = ~std::uint64_t{0} << (8 * (8 - digit_count));
    constexpr std::uint64_t spaces = 0x2020202020202020;
    std::uint64_t text = (digits & significant) | (spaces & ~significant);
    const unsigned sign_byte = 7 - digit_count;  // [3, 6]
    text ^= std::uint64_t{negative ? unsigned{' ' ^ '-'} : 0U} << (8 * sign_byte);
    text >>= 8 * (8 - length);
    text = little_endian(text);  // byte 0 of the text first in memory
    std::memcpy(out, &text, sizeof text);
    return out + length;
}

// A name: its whole slot is copied, and the length taken from the slot's last byte.
char* write_name(char* out, const char* name) noexcept {
    std::memcpy(out, name, name_slot_size);
    return out + static_cast<unsigned char>(name[name_slot_size - 1]);
}

}  // namespace

char* write_long_form(char* out, const calendar_date& date) noexcept {
    out = write_two_digit_field(out, date.hour);
    out = write_literal(out, ":");
    out = write_two_digit_field(out, date.minute);
    out = write_literal(out, " ");
    out = write_name(out, date.day_name);
    out = write_literal(out, ", ");
    out = write_day_of_month(out, date.day);
    out = write_literal(out, " of ");
    out = write_name(out, date.month_name);
    out = write_literal(out, ", ");
    out = write_year<0>(out, date.year);
    return write_literal(out, ".\n");
}

char* write_short_form(char* out, const calendar_date& date) noexcept {
    out = write_year<3>(out, date.year);
    out = write_literal(out, "/");
    out = write_two_digit_field(out, date.month);
    out = write_literal(out, "/");
    out = write_two_digit_field(out, date.day);
    out = write_literal(out, " ");
    out = write_two_digit_field(out, date.hour);
    out = write_literal(out, ":");
    out = write_two_digit_field(out, date.minute);
    out = write_literal(out, " ");
    out = write_name(out, date.day_name);
    return write_literal(out, "\n");
}

}  // namespace reckon::cli
