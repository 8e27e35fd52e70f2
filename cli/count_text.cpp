#include "count_text.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace reckon::cli {
namespace {

// What strtol skips in the C locale, which the program never leaves.
constexpr bool is_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of each byte as a digit of base 16 or less; not_a_digit, larger than any base, for
// every other byte, so that one comparison with the base tells whether a byte is a digit.
constexpr unsigned not_a_digit = 255;
constexpr std::array<unsigned char, 256> digit_values = [] {
    std::array<unsigned char, 256> values{};
    values.fill(not_a_digit);
    for (unsigned i = 0; i < 10; ++i) {
        values['0' + i] = static_cast<unsigned char>(i);
    }
    for (unsigned i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<unsigned char>(10 + i);
        values['A' + i] = static_cast<unsigned char>(10 + i);
    }
    return values;
}();

constexpr unsigned digit_value(char c) noexcept {
    return digit_values[static_cast<unsigned char>(c)];
}

}  // namespace

std::int32_t read_count(std::string_view text) noexcept {
    const char* next = text.data();
    const char* const end = next + text.size();

    while (next != end && is_space(*next)) {
        ++next;
    }
    bool negative = false;
    if (next != end && (*next == '+' || *next == '-')) {
        negative = *next == '-';
        ++next;
    }
    unsigned base = 10;
    if (next != end && *next == '0') {
        base = 8;
        // "0x" is a prefix only when a hexadecimal digit follows it; otherwise the number is
        // the lone 0 and the x ends it, as with strtol.
        if (end - next > 2 && (next[1] == 'x' || next[1] == 'X') && digit_value(next[2]) < 16) {
            base = 16;
            next += 2;
        }
    }

    // The largest magnitude that any result needs (that of INT32_MIN). Holding the magnitude at
    // this bound saturates it and keeps it from overflowing, however many digits follow.
    constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    for (; next != end; ++next) {
        const unsigned digit = digit_value(*next);
        if (digit >= base) {
            break;
        }
        magnitude = std::min(magnitude * base + digit, magnitude_limit);
    }

    if (negative) {
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));  // [-2^31, 0]
    }
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(magnitude, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace reckon::cli
