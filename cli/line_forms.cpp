#include "line_forms.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace reckon::cli {
namespace {

// How printf writes a number with "%d", "%3d" or "%02d": at least `width` characters, filled on
// the left with spaces, or with zeros between the sign and the digits.
struct decimal_form {
    std::size_t width;
    char fill;  // ' ' or '0'
};
constexpr decimal_form plain_form{0, ' '};        // "%d"
constexpr decimal_form zero_filled_form{2, '0'};  // "%02d"

// Writes `value` in `form` at `out` and returns the end of it. The tables below are made with
// it, and the values that no table holds are written with it.
constexpr char* write_decimal(char* out, int value, decimal_form form) noexcept {
    unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    std::size_t digit_count = 1;
    for (unsigned rest = magnitude / 10; rest != 0; rest /= 10) {
        ++digit_count;
    }
    const std::size_t length = digit_count + (value < 0 ? 1U : 0U);
    std::size_t padding = form.width > length ? form.width - length : 0;
    for (; form.fill == ' ' && padding > 0; --padding) {
        *out++ = ' ';
    }
    if (value < 0) {
        *out++ = '-';
    }
    for (; padding > 0; --padding) {
        *out++ = '0';
    }
    char* const end = out + digit_count;
    for (char* digit = end; digit != out; magnitude /= 10) {
        *--digit = static_cast<char>('0' + magnitude % 10);
    }
    return end;
}

// A text and, in its last byte, its length. An entry is copied whole, in one move of a fixed
// size, and the writer steps on by the length: no branch on it, as lines of counts of both signs
// and of years of three and four digits mix freely in a log.
template <std::size_t size>
using text_entry = std::array<char, size>;

template <std::size_t size>
constexpr text_entry<size> make_entry(std::string_view separator, int value, decimal_form form) {
    text_entry<size> entry{};
    char* end = entry.data();
    for (const char c : separator) {
        *end++ = c;
    }
    end = write_decimal(end, value, form);
    const auto length = static_cast<std::size_t>(end - entry.data());
    if (length >= size) {
        throw "the text, and its length after it, fit the entry";
    }
    entry[size - 1] = static_cast<char>(length);
    return entry;
}

template <std::size_t size>
char* write_entry(char* out, const text_entry<size>& entry) noexcept {
    std::memcpy(out, entry.data(), size);
    return out + static_cast<unsigned char>(entry[size - 1]);
}

template <std::size_t size>
char* write_literal(char* out, const char (&text)[size]) noexcept {
    std::memcpy(out, text, size - 1);
    return out + size - 1;
}

// Each 8-bit field with the separator that comes before it in its line, such as "/%02d", for
// every value that the field can hold: indexed by the field's byte, so that there is no range to
// check. Half the counts of a spread input are negative, and their fields too.
constexpr std::size_t field_entry_size = 8;  // "/-128" and its length
using field_table =
    std::array<text_entry<field_entry_size>, std::numeric_limits<unsigned char>::max() + 1>;

constexpr field_table make_field_table(std::string_view separator, decimal_form form) {
    field_table table{};
    for (int value = std::numeric_limits<std::int8_t>::min();
         value <= std::numeric_limits<std::int8_t>::max(); ++value) {
        table[static_cast<unsigned char>(value)] =
            make_entry<field_entry_size>(separator, value, form);
    }
    return table;
}

char* write_field(char* out, const field_table& table, std::int8_t value) noexcept {
    return write_entry(out, table[static_cast<unsigned char>(value)]);
}

// The tables, in one object: a line's fields are then found from one address, at fixed
// distances from it.
struct field_tables {
    field_table after_slash;  // "/%02d"
    field_table after_space;  // " %02d"
    field_table after_colon;  // ":%02d"
    field_table zero_filled;  // "%02d"
    field_table plain;        // "%d"
};
constexpr field_tables fields{
    make_field_table("/", zero_filled_form), make_field_table(" ", zero_filled_form),
    make_field_table(":", zero_filled_form), make_field_table("", zero_filled_form),
    make_field_table("", plain_form)};

// Every year of at most four digits, with its sign, as "%3d" writes it: padded to three
// characters, which only the years of [-9, 99] need. Every count gives a year of [-3738, 4546];
// a year outside the table (only a record made by hand holds one) is written digit by digit.
// Indexed by the year itself, so that a year is one entry, copied, with no branch on its sign
// or its length: half the years of a spread input are negative.
constexpr int widest_tabled_year = 4999;
constexpr std::size_t year_entry_size = 8;       // "-4999" and its length
constexpr decimal_form short_form_year{3, ' '};  // "%3d"
constexpr auto padded_years = [] {
    std::array<text_entry<year_entry_size>, 2 * widest_tabled_year + 1> table{};
    for (int year = -widest_tabled_year; year <= widest_tabled_year; ++year) {
        table[static_cast<std::size_t>(year + widest_tabled_year)] =
            make_entry<year_entry_size>("", year, short_form_year);
    }
    return table;
}();

// The entry of `year`, or nullptr if the table has none.
const text_entry<year_entry_size>* padded_year(std::int16_t year) noexcept {
    const auto index = static_cast<unsigned>(year + widest_tabled_year);
    if (index >= padded_years.size()) [[unlikely]] {
        return nullptr;
    }
    return &padded_years[index];
}

// The year as "%3d" writes it.
char* write_short_form_year(char* out, std::int16_t year) noexcept {
    const auto* const entry = padded_year(year);
    if (entry == nullptr) [[unlikely]] {
        return write_decimal(out, year, short_form_year);
    }
    return write_entry(out, *entry);
}

// The year as "%d" writes it: the table's text wherever it has no padding, from 100 on and up
// to -10.
char* write_long_form_year(char* out, std::int16_t year) noexcept {
    const auto* const entry = padded_year(year);
    if (entry == nullptr || (year > -10 && year < 100)) [[unlikely]] {
        return write_decimal(out, year, plain_form);
    }
    return write_entry(out, *entry);
}

// The calendar's names with the separators around them in each form, such as " Siveth\n". A
// name's entry is found from its text, not from where the record's pointer points: a user of the
// shared library may hold another copy of the name tables (a Windows DLL has its own), and the
// texts are the same in all of them. The first four bytes of a name (each has three letters at
// least, and its zero byte) are a word of its own in its table; multiplied by a constant and
// shifted, those words fall on different entries of a table of twice as many entries or more.
// The constant is found as the program is built.
constexpr std::uint32_t first_word(const char* name) noexcept {
    const auto byte = [name](std::size_t i) {
        return std::uint32_t{static_cast<unsigned char>(name[i])};
    };
    // One load, and the same word whatever the machine's byte order.
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// Which entry of a table of `size` entries a name of a table of name_count names falls on.
template <std::size_t name_count>
struct name_index {
    static constexpr std::size_t size = std::bit_ceil(2 * name_count);
    static constexpr int shift = 32 - std::countr_zero(size);
    std::uint32_t multiplier;

    constexpr std::size_t operator()(const char* name) const noexcept {
        return (first_word(name) * multiplier) >> shift;
    }
};

template <std::size_t name_count>
constexpr name_index<name_count> make_name_index(const std::array<const char*, name_count>& names) {
    for (const char* name : names) {
        if (std::string_view(name).size() < 3) {
            throw "every name has three letters at least";
        }
    }
    const auto parts_the_names = [&names](name_index<name_count> index) {
        std::array<bool, name_index<name_count>::size> taken{};
        for (const char* name : names) {
            if (taken[index(name)]) {
                return false;
            }
            taken[index(name)] = true;
        }
        return true;
    };
    // A power of two first: it takes a few bits of the word as they are, with no multiplication
    // left to do (the seven weekdays differ in the low four bits of their first letters).
    for (int power = 0; power < 32; ++power) {
        const name_index<name_count> index{std::uint32_t{1} << power};
        if (parts_the_names(index)) {
            return index;
        }
    }
    constexpr std::uint32_t first_multiplier = 0x9E3779B9;  // odd, near 2^32 / phi
    constexpr std::uint32_t tries = 1 << 16;
    for (std::uint32_t multiplier = first_multiplier; multiplier != first_multiplier + 2 * tries;
         multiplier += 2) {
        if (parts_the_names(name_index<name_count>{multiplier})) {
            return name_index<name_count>{multiplier};
        }
    }
    throw "no multiplier parts the names: do two of them begin with the same four bytes?";
}

// The separators around the names of one table in one form.
struct name_separators {
    std::string_view before;
    std::string_view after;
};

// The size of an entry that holds the longest of `names` between its separators, and the
// length, in whole 8-byte words: a word or two is moved at once.
template <std::size_t name_count>
constexpr std::size_t name_entry_size_for(const std::array<const char*, name_count>& names,
                                          name_separators separators) noexcept {
    return (longest_name(names) + separators.before.size() + separators.after.size() + 1 + 7) / 8 *
           8;
}

template <std::size_t name_count, std::size_t entry_size>
struct name_table {
    static_assert(entry_size <= name_entry_size, "the room of a line holds an entry's excess");
    name_index<name_count> index;
    std::array<text_entry<entry_size>, name_index<name_count>::size> entries;

    // The entry of `name`, which is one of the names of the table.
    const text_entry<entry_size>& operator[](const char* name) const noexcept {
        return entries[index(name)];
    }
};

template <std::size_t entry_size, std::size_t name_count>
constexpr name_table<name_count, entry_size> make_name_table(
    const std::array<const char*, name_count>& names, name_separators separators) {
    name_table<name_count, entry_size> table{make_name_index(names), {}};
    for (const char* name : names) {
        auto& entry = table.entries[table.index(name)];
        char* end = entry.data();
        for (const std::string_view part :
             {separators.before, std::string_view(name), separators.after}) {
            if (part.size() > static_cast<std::size_t>(entry.data() + entry_size - 1 - end)) {
                throw "the name, its separators and its length fit the entry";
            }
            for (const char c : part) {
                *end++ = c;
            }
        }
        entry[entry_size - 1] = static_cast<char>(end - entry.data());
    }
    return table;
}

constexpr name_separators short_form_day{" ", "\n"};      // " Siveth\n"
constexpr name_separators long_form_day{" ", ", "};       // " Siveth, "
constexpr name_separators long_form_month{" of ", ", "};  // " of Wolf's Eye, "
constexpr auto short_form_days =
    make_name_table<name_entry_size_for(day_names, short_form_day)>(day_names, short_form_day);
constexpr auto long_form_days =
    make_name_table<name_entry_size_for(day_names, long_form_day)>(day_names, long_form_day);
constexpr auto long_form_months =
    make_name_table<name_entry_size_for(month_names, long_form_month)>(month_names,
                                                                       long_form_month);

}  // namespace

char* write_long_form(char* out, const calendar_date& date) noexcept {
    out = write_field(out, fields.zero_filled, date.hour);
    out = write_field(out, fields.after_colon, date.minute);
    out = write_entry(out, long_form_days[date.day_name]);
    out = write_field(out, fields.plain, date.day);
    out = write_entry(out, long_form_months[date.month_name]);
    out = write_long_form_year(out, date.year);
    return write_literal(out, ".\n");
}

char* write_short_form(char* out, const calendar_date& date) noexcept {
    out = write_short_form_year(out, date.year);
    out = write_field(out, fields.after_slash, date.month);
    out = write_field(out, fields.after_slash, date.day);
    out = write_field(out, fields.after_space, date.hour);
    out = write_field(out, fields.after_colon, date.minute);
    return write_entry(out, short_form_days[date.day_name]);
}

}  // namespace reckon::cli
