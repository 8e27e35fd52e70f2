#include "count_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "byte_order.hpp"

namespace reckon::cli {
namespace {

// What strtol skips in the C locale, which the program never leaves: space, \t \n \v \f \r.
// A bit for each of those bytes, so that a byte above the space, the common case, costs one
// comparison.
constexpr bool is_space(char c) noexcept {
    constexpr std::uint64_t spaces = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') |
                                     (std::uint64_t{1} << '\n') | (std::uint64_t{1} << '\v') |
                                     (std::uint64_t{1} << '\f') | (std::uint64_t{1} << '\r');
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && ((spaces >> byte) & 1) != 0;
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

// The value of the eight decimal digits at `text`, or -1 if any of the eight bytes is not a
// decimal digit. One load and a few multiplications stand in for eight steps of the byte loop
// below: most counts in a log have eight digits or more.
std::int64_t eight_digits(const char* text) noexcept {
    std::uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    bytes = little_endian(bytes);  // what follows takes the first digit from the lowest byte
    constexpr std::uint64_t each_byte = 0x0101010101010101;
    constexpr std::uint64_t high_halves = 0xF0 * each_byte;
    // A byte is a digit when its high half is 3 and adding 6 leaves it so ('0' to '9'). An
    // addition that carries into the next byte starts from a byte whose high half is F, which
    // the first test has already refused.
    if ((bytes & high_halves) != '0' * each_byte ||
        ((bytes + 6 * each_byte) & high_halves) != '0' * each_byte) {
        return -1;
    }
    return static_cast<std::int64_t>(eight_digit_value(bytes - '0' * each_byte));
}

// Reads the digits of `base` from `next` up to `end` or the first byte that is not one, and
// returns their value, held at magnitude_limit: that saturates it and keeps it from
// overflowing, however many digits follow. A template, so that each base multiplies by a
// constant.
template <unsigned base>
std::uint64_t read_magnitude(const char* next, const char* end) noexcept {
    std::uint64_t magnitude = 0;
    if constexpr (base == 10) {
        constexpr std::uint64_t eight_digit_scale = 100000000;
        std::int64_t eight = 0;
        while (end - next >= 8 && (eight = eight_digits(next)) >= 0) {
            magnitude = std::min(magnitude * eight_digit_scale + static_cast<std::uint64_t>(eight),
                                 magnitude_limit);
            next += 8;
        }
        // Fewer than eight digits follow, or the loop above would have taken them: the value
        // stays below 2^31 * 10^7, far from overflow, and is held at the limit once at the end.
        for (; next != end; ++next) {
            const unsigned digit = static_cast<unsigned char>(*next) - unsigned{'0'};
            if (digit > 9) {
                break;
            }
            magnitude = magnitude * 10 + digit;
        }
        return std::min(magnitude, magnitude_limit);
    }
    for (; next != end; ++next) {
        const unsigned digit = digit_value(*next);
        if (digit >= base) {
            break;
        }
        magnitude = std::min(magnitude * base + digit, magnitude_limit);
    }
    return magnitude;
}

}  // namespace

std::int32_t read_count(std::string_view text) noexcept {
    const char* next = text.data();
    const char* const end = next + text.size();

    while (next != end && is_space(*next)) {
        ++next;
    }
    // The sign is dealt with here and at the end without a branch: a spread input's signs come
    // at random.
    const char first = next != end ? *next : '\0';
    const bool negative = first == '-';
    next += (negative || first == '+') ? 1 : 0;
    std::uint64_t magnitude = 0;
    if (next == end || *next != '0') {
        magnitude = read_magnitude<10>(next, end);
    } else if (end - next > 2 && (next[1] == 'x' || next[1] == 'X') && digit_value(next[2]) < 16) {
        magnitude = read_magnitude<16>(next + 2, end);
    } else {
        // Octal, or the lone 0 of "0x" with no hexadecimal digit after it, which strtol reads
        // as 0 followed by other text.
        magnitude = read_magnitude<8>(next, end);
    }
    return saturated_count(negative, magnitude);
}

}  // namespace reckon::cli
