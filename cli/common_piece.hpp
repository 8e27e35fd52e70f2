// The common piece, read in a few wide steps: 13 bytes of other text with no line feed, an
// optional '-', 1 to 10 decimal digits with no leading 0 (a lone 0 is one), and the piece's
// line feed. Nearly every piece of a log or of a list of counts has that shape. Its count is
// the one read_count reads from its count text, saturated the same way; a piece of any other
// shape is left to read_count, the one statement of the count text rule. The tests and the
// filter's fuzzer hold the two to each other.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_masks.hpp"
#include "byte_order.hpp"
#include "count_text.hpp"
#include "piece_format.hpp"

namespace reckon::cli {

struct common_piece {
    std::size_t size;      // the piece's bytes, its line feed included; 0 if it has another shape
    std::int32_t minutes;  // its count, when it has the shape
};

// The most decimal digits of a common piece: those of INT32_MIN, whose magnitude a count can
// have; more are saturated by read_count's slower steps.
inline constexpr std::size_t common_digit_limit = 10;

// The bytes from a piece's start that read_common_piece reads: two spans of 16, at the piece's
// start and at its count text.
inline constexpr std::size_t common_piece_reach = count_offset + mask_span;

namespace detail {

// The least value of each number of digits, [1, 10], with no leading 0: 0 for one digit, which
// may be a lone 0.
inline constexpr auto least_of_digits = [] {
    std::array<std::uint64_t, common_digit_limit + 1> least{};
    std::uint64_t power = 1;
    for (std::size_t count = 2; count < least.size(); ++count) {
        power *= 10;
        least[count] = power;
    }
    return least;
}();

#if RECKON_VECTOR_SPANS

// A value below 10^8 times a power of ten, or divided by one and rounded down, as the value's
// product with `multiplier` shifted right by `shift`. A division by d takes N = 27 +
// ceil(log2 d) for the shift and ceil(2^N / d) for the multiplier: the product is then off by
// less than 2^27 / 2^N <= 1 / d of a unit, too little to reach the next integer (as Granlund
// and Montgomery show), and it stays below 2^56.
struct scaling {
    std::uint64_t multiplier;
    unsigned shift;
};

inline constexpr unsigned eight_digit_bits = 27;  // the bits of any value below 10^8
static_assert((std::uint64_t{1} << eight_digit_bits) >= 100000000);

constexpr std::uint64_t power_of_ten(std::size_t exponent) noexcept {
    std::uint64_t power = 1;
    for (std::size_t i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

constexpr scaling divided_by(std::uint64_t divisor) noexcept {
    unsigned bits = 0;
    while ((std::uint64_t{1} << bits) < divisor) {
        ++bits;
    }
    const unsigned shift = eight_digit_bits + bits;
    return {((std::uint64_t{1} << shift) + divisor - 1) / divisor, shift};
}

// For each `end` in [1, 11], how the values of the span's two halves of eight digits give the
// value of its first `end` digits: that of all 16, divided by 10^(16 - end) and rounded down.
// For an end of 8 or more, the first half is scaled up and the second cut down; before that,
// the first half alone is cut down. The multipliers and shifts are in arrays of their own,
// each indexed by the end as it is: one scaled index reaches an entry.
struct digit_cut_table {
    std::array<std::uint64_t, common_digit_limit + 2> first_multipliers;
    std::array<std::uint64_t, common_digit_limit + 2> second_multipliers;
    std::array<std::uint8_t, common_digit_limit + 2> first_shifts;
    std::array<std::uint8_t, common_digit_limit + 2> second_shifts;
};
inline constexpr auto digit_cuts = [] {
    digit_cut_table cuts{};
    for (std::size_t end = 1; end < cuts.first_shifts.size(); ++end) {
        const std::size_t cut = mask_span - end;  // [5, 15]
        const scaling first =
            cut <= 8 ? scaling{power_of_ten(8 - cut), 0} : divided_by(power_of_ten(cut - 8));
        const scaling second = cut <= 8 ? divided_by(power_of_ten(cut)) : scaling{0, 0};
        cuts.first_multipliers[end] = first.multiplier;
        cuts.second_multipliers[end] = second.multiplier;
        cuts.first_shifts[end] = static_cast<std::uint8_t>(first.shift);
        cuts.second_shifts[end] = static_cast<std::uint8_t>(second.shift);
    }
    return cuts;
}();

// The value of the digits of a count text at `text`, which end at `end`, in [1, 11], with at
// most a '-' before them. The text's span of 16 bytes is read whole as 16 digits, each byte
// that is no digit as a 0, in three multiply-adds of pairs of lanes, to the values of its two
// halves; the digits from `end` on, those of the next line, are then cut off. Nothing before
// the cut waits for `end`, so the digits are read while the line feed is still being looked
// for.
inline std::uint64_t digits_value(const char* text, std::size_t end, std::size_t) noexcept {
    const span_vector values = bytes_minus(load_span(text), each_byte_is('0'));
    const span_vector digits = and_bytes(values, bytes_at_most(values, each_byte_is(9)));
    const span_vector tens = lanes_of_16(10, 1, 10, 1, 10, 1, 10, 1);
    const span_vector pairs = narrowed(pair_sums(widened_low_bytes(digits), tens),
                                       pair_sums(widened_high_bytes(digits), tens));
    const span_vector quads = pair_sums(pairs, lanes_of_16(100, 1, 100, 1, 100, 1, 100, 1));
    const std::uint64_t both =
        low_half(pair_sums(narrowed(quads, quads), lanes_of_16(10000, 1, 10000, 1, 0, 0, 0, 0)));
    return ((both & 0xFFFFFFFF) * digit_cuts.first_multipliers[end] >>
            digit_cuts.first_shifts[end]) +
           ((both >> 32) * digit_cuts.second_multipliers[end] >> digit_cuts.second_shifts[end]);
}

#else

// For each number of digits, [0, 10], the bytes of the word of eight that ends with them
// that hold them (the last bytes in memory, the highest of the word as load_word reads it).
inline constexpr auto digit_bytes_of_word = [] {
    std::array<std::uint64_t, common_digit_limit + 1> bytes{};
    for (std::size_t count = 1; count < bytes.size(); ++count) {
        bytes[count] = ~std::uint64_t{0} << (8 * (8 - (count < 8 ? count : 8)));
    }
    return bytes;
}();

// The value of the `count` digits before `end`, count in [1, 10]: the last eight of them from
// the word of eight bytes that ends there, and a ninth and a tenth from the bytes before it.
// Those two bytes are read whatever the count (they are in the piece, whose text starts 13
// bytes on) and left out by a mask: a branch on the count, as unforeseeable as the counts of a
// list, took longer than the bytes.
inline std::uint64_t digits_value(const char* text, std::size_t text_end,
                                  std::size_t count) noexcept {
    const char* const end = text + text_end;
    // '0' to '9' are 0x30 to 0x39: xor with '0' leaves a digit's value.
    const std::uint64_t last_eight =
        eight_digit_value((load_word(end - 8) ^ each_byte_is('0')) & digit_bytes_of_word[count]);
    const auto digit = [](char byte) {
        return std::uint64_t{static_cast<unsigned char>(byte)} - '0';
    };
    const auto kept_if = [](bool kept) { return std::uint64_t{0} - std::uint64_t{kept}; };
    const std::uint64_t ninth = digit(end[-9]) & kept_if(count >= 9);
    const std::uint64_t tenth = digit(end[-10]) & kept_if(count == 10);
    return (tenth * 10 + ninth) * 100000000 + last_eight;
}

#endif

}  // namespace detail

// Not 0 if the piece at `piece` has a line feed before its count text: it is a piece too short
// to have one. The common_piece_reach bytes at `piece` must be readable.
inline any_bytes line_feeds_before_text(const char* piece) noexcept {
    return any_of_first_bytes_equal_to<count_offset>(piece, '\n');
}

// Reads the piece at `piece` if it has the common shape. `piece` must have common_piece_reach
// readable bytes, and a line feed among them can only be the piece's own.
inline common_piece read_common_piece(const char* piece) noexcept {
    const char* const text = piece + count_offset;
    const std::uint32_t negative = text[0] == '-' ? 1 : 0;
    // The first byte after a leading '-' that is no digit: a common text's line feed.
    const std::uint32_t end = first_non_digit(text, negative);  // [0, 16]
    const std::size_t count = end - negative;  // wraps for "\n" and "-\n", and is refused
    // A piece too short for a count text, as an empty line is, fails the first test, which
    // waits on none of the rest: empty lines took a fifth fewer instructions so than with
    // the tests in one branch. The end's byte is read only for a count of at most ten
    // digits, within the span.
    if (line_feeds_before_text(piece) != 0 || count - 1 >= common_digit_limit ||
        text[end] != '\n') {
        return {0, 0};
    }
    const std::uint64_t magnitude = detail::digits_value(text, end, count);
    // A first digit 0 of several (octal, to read_count) leaves the value below the least value
    // of its number of digits. Tested on the value, the test is one comparison.
    if (magnitude < detail::least_of_digits[count]) {
        return {0, 0};
    }
    return {count_offset + end + 1, saturated_count(negative != 0, magnitude)};
}

}  // namespace reckon::cli
