#include "line_forms.hpp"

#include <cstdint>
#include <cstring>

namespace reckon::cli {
namespace {

// Each writer below puts its text at `out` and returns the end of it. Most write a fixed
// number of bytes and then step on by the length of the text, with no branch on the length:
// lines of counts of both signs and of years of three and four digits mix freely in a log.

// "00" "01" ... "99": two digits are written at a time, halving the divisions.
constexpr std::array<char, 200> two_digit_table = [] {
    std::array<char, 200> table{};
    for (std::size_t i = 0; i < 100; ++i) {
        table[2 * i] = static_cast<char>('0' + i / 10);
        table[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

// The two table bytes from `offset` on: the digits of offset / 2, or from an odd offset the
// last digit of one entry and the first of the next.
void put_table_pair(char* out, unsigned offset) noexcept {
    std::memcpy(out, &two_digit_table[offset], 2);
}

template <std::size_t size>
char* write_literal(char* out, const char (&text)[size]) noexcept {
    std::memcpy(out, text, size - 1);
    return out + size - 1;
}

// Any value, as printf writes it with "%0<width>d" (fill '0') or "%<width>d" (fill ' '): at
// least `width` characters, zeros between the sign and the digits, spaces before the sign.
// This is the path of the values that no count of 0 or more gives; the writers below take
// this path only for those.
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

// "%02d": month, day, hour and minute of a count of 0 or more lie in [0, 99].
char* write_two_digit_field(char* out, std::int8_t value) noexcept {
    if (value < 0 || value > 99) [[unlikely]] {
        return write_any_decimal<2, '0'>(out, value);
    }
    put_table_pair(out, 2 * static_cast<unsigned>(value));
    return out + 2;
}

// "%d" of the day of the month, [1, 30] for a count of 0 or more: one digit or two. A one-digit
// day takes its table entry from the odd offset, and only its first byte is kept.
char* write_day_of_month(char* out, std::int8_t value) noexcept {
    if (value < 0 || value > 99) [[unlikely]] {
        return write_any_decimal<0, ' '>(out, value);
    }
    const unsigned one_digit = value < 10 ? 1 : 0;
    put_table_pair(out, 2 * static_cast<unsigned>(value) + one_digit);
    return out + 2 - one_digit;
}

// The year, [404, 4546] for a count of 0 or more, as "%3d" and "%d" both write any value from
// 100 to 9999. A three-digit year starts from the odd offset as the day does.
template <std::size_t width>
char* write_year(char* out, std::int16_t value) noexcept {
    static_assert(width <= 3, "a year of three digits needs no padding");
    if (value < 100 || value > 9999) [[unlikely]] {
        return write_any_decimal<width, ' '>(out, value);
    }
    const auto year = static_cast<unsigned>(value);
    const unsigned three_digits = year < 1000 ? 1 : 0;
    put_table_pair(out, 2 * (year / 100) + three_digits);
    put_table_pair(out + 2 - three_digits, 2 * (year % 100));
    return out + 4 - three_digits;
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
