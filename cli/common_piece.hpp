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
#include "filter_mode.hpp"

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

#if defined(__SSE2__) && defined(__SIZEOF_INT128__)

// Division of a value below 10^16 by 10^k, k = 16 - end, rounding down, for `end` in [1, 11]:
// the high 64 bits of the value's product with `multiplier`, shifted right by `shift`. With
// N = 64 + shift = 54 + ceil(log2 10^k) and multiplier = ceil(2^N / 10^k), the product is off
// by less than 2^54 / 2^N <= 1 / 10^k of a unit, too little to reach the next integer (as
// Granlund and Montgomery show), and the multiplier stays below 2^55.
__extension__ typedef unsigned __int128 product_bits;  // what x86-64's 64-bit multiply gives

struct division {
    std::uint64_t multiplier;
    unsigned shift;
};
inline constexpr unsigned sixteen_digit_bits = 54;  // the bits of any value below 10^16
static_assert((std::uint64_t{1} << sixteen_digit_bits) > 10000000000000000);
inline constexpr auto tenths = [] {
    std::array<division, common_digit_limit + 2> table{};
    for (std::size_t end = 1; end < table.size(); ++end) {
        product_bits divisor = 1;
        for (std::size_t k = end; k < mask_span; ++k) {
            divisor *= 10;
        }
        unsigned bits = 0;
        while ((product_bits{1} << bits) < divisor) {
            ++bits;
        }
        const product_bits power = product_bits{1} << (sixteen_digit_bits + bits);
        table[end] = {static_cast<std::uint64_t>((power + divisor - 1) / divisor),
                      sixteen_digit_bits + bits - 64};
    }
    return table;
}();

// The value of the digits of a count text at `text`, which end at `end`, in [1, 11], with at
// most a '-' before them. The text's span of 16 bytes is read whole as 16 digits, each byte
// that is no digit as a 0, in three multiply-adds of pairs of lanes and one of the two halves;
// the digits from `end` on, those of the next line, are then cut off by a division by
// 10^(16 - end). Nothing before that division waits for `end`, so the digits are read while
// the line feed is still being looked for.
inline std::uint64_t digits_value(const char* text, std::size_t end, std::size_t) noexcept {
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i values = _mm_sub_epi8(load_span(text), _mm_set1_epi8('0'));
    const __m128i digits = _mm_and_si128(values, _mm_cmpeq_epi8(_mm_max_epu8(values, nine), nine));
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens));
    const __m128i quads = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i halves = _mm_madd_epi16(_mm_packs_epi32(quads, quads),
                                          _mm_setr_epi16(10000, 1, 10000, 1, 0, 0, 0, 0));
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves));
    const std::uint64_t sixteen_digits = (both & 0xFFFFFFFF) * 100000000 + (both >> 32);
    return static_cast<std::uint64_t>(
               (static_cast<product_bits>(sixteen_digits) * tenths[end].multiplier) >> 64) >>
           tenths[end].shift;
}

#else

// The value of the `count` digits before `end`, count in [1, 10], from the two words of
// eight bytes that end there: the bytes before the digits are taken as '0'.
inline std::uint64_t digits_value(const char* text, std::size_t text_end,
                                  std::size_t count) noexcept {
    const char* const end = text + text_end;
    constexpr std::uint64_t each_byte = 0x0101010101010101;
    const auto word_value = [](const char* bytes, std::size_t digits) {  // digits in [0, 8]
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        word = little_endian(word);
        // The last `digits` bytes in memory are the highest bytes of the word.
        const std::uint64_t kept = digits == 0 ? 0 : ~std::uint64_t{0} << (8 * (8 - digits));
        return eight_digit_value(((word & kept) | ('0' * each_byte & ~kept)) - '0' * each_byte);
    };
    const std::size_t low = count < 8 ? count : 8;
    const std::uint64_t high_value = count > 8 ? word_value(end - 16, count - 8) : 0;
    return high_value * 100000000 + word_value(end - 8, low);
}

#endif

}  // namespace detail

// Reads the piece at `piece` if it has the common shape. `piece` must have common_piece_reach
// readable bytes, and a line feed among them can only be the piece's own.
inline common_piece read_common_piece(const char* piece) noexcept {
    const char* const text = piece + count_offset;
    const std::uint32_t line_feeds = bytes_equal_to(text, '\n');
    const bool negative = text[0] == '-';
    // The bytes before the text's first line feed that are neither digits nor a leading '-'.
    // Without a line feed among the 16 bytes, line_feeds - 1 takes in all of them, and
    // bits 16 and up, which are never digits.
    const std::uint32_t others =
        ~(decimal_digits(text) | line_feeds | std::uint32_t{negative}) & (line_feeds - 1);
    const auto end = static_cast<std::size_t>(std::countr_zero(line_feeds));
    const std::size_t count = end - std::size_t{negative};  // wraps for "-\n", and is refused
    if ((others | (bytes_equal_to(piece, '\n') & first_bytes_of_span(count_offset))) != 0 ||
        count - 1 >= common_digit_limit || (count > 1 && text[negative ? 1 : 0] == '0')) {
        return {0, 0};
    }
    const std::uint64_t magnitude = detail::digits_value(text, end, count);
    return {count_offset + end + 1, saturated_count(negative, magnitude)};
}

}  // namespace reckon::cli
