#include "line_forms.hpp"

namespace reckon::cli {
namespace {

// "00" "01" ... "99": two digits are written at a time, halving the divisions.
constexpr std::array<char, 200> two_digit_table = [] {
    std::array<char, 200> table{};
    for (std::size_t i = 0; i < 100; ++i) {
        table[2 * i] = static_cast<char>('0' + i / 10);
        table[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

char* write_two_digits(char* out, unsigned value) noexcept {  // value in [0, 99]
    std::memcpy(out, &two_digit_table[2 * value], 2);
    return out + 2;
}

// Writes `value` as printf writes it with "%0<width>d" (fill '0') or "%<width>d" (fill ' '):
// at least `width` characters, zeros between the sign and the digits, spaces before the sign.
template <std::size_t width, char fill>
char* write_decimal(char* out, int value) noexcept {
    // The common case: month, day, hour and minute of a count of 0 or more, all in [0, 99].
    if constexpr (width == 2 && fill == '0') {
        if (value >= 0 && value < 100) {
            return write_two_digits(out, static_cast<unsigned>(value));
        }
    }

    constexpr std::size_t digits_size = std::numeric_limits<unsigned>::digits10 + 1;
    char digits[digits_size];
    char* const digits_end = digits + digits_size;
    char* first = digits_end;
    unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    while (magnitude >= 100) {
        first -= 2;
        write_two_digits(first, magnitude % 100);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        first -= 2;
        write_two_digits(first, magnitude);
    } else {
        *--first = static_cast<char>('0' + magnitude);
    }

    const auto digit_count = static_cast<std::size_t>(digits_end - first);
    const std::size_t length = digit_count + (value < 0 ? 1U : 0U);
    const std::size_t padding = width > length ? width - length : 0;
    if (fill == ' ') {
        out = std::fill_n(out, padding, ' ');
    }
    if (value < 0) {
        *out++ = '-';
    }
    if (fill == '0') {
        out = std::fill_n(out, padding, '0');
    }
    return std::copy(first, digits_end, out);
}

char* write_text(char* out, const char* text) noexcept {
    while (*text != '\0') {
        *out++ = *text++;
    }
    return out;
}

char* write_char(char* out, char c) noexcept {
    *out = c;
    return out + 1;
}

}  // namespace

char* write_long_form(char* out, const calendar_date& date) noexcept {
    out = write_decimal<2, '0'>(out, date.hour);
    out = write_char(out, ':');
    out = write_decimal<2, '0'>(out, date.minute);
    out = write_char(out, ' ');
    out = write_text(out, date.day_name);
    out = write_text(out, ", ");
    out = write_decimal<0, ' '>(out, date.day);
    out = write_text(out, " of ");
    out = write_text(out, date.month_name);
    out = write_text(out, ", ");
    out = write_decimal<0, ' '>(out, date.year);
    return write_text(out, ".\n");
}

char* write_short_form(char* out, const calendar_date& date) noexcept {
    out = write_decimal<3, ' '>(out, date.year);
    out = write_char(out, '/');
    out = write_decimal<2, '0'>(out, date.month);
    out = write_char(out, '/');
    out = write_decimal<2, '0'>(out, date.day);
    out = write_char(out, ' ');
    out = write_decimal<2, '0'>(out, date.hour);
    out = write_char(out, ':');
    out = write_decimal<2, '0'>(out, date.minute);
    out = write_char(out, ' ');
    out = write_text(out, date.day_name);
    return write_char(out, '\n');
}

}  // namespace reckon::cli
