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

#if defined(__SSE2__)

// The value of the `count` digits that end at byte 13 of the span at `bytes`, count in
// [1, 10]: bytes 4 to 13 of the span hold the ten digits that a count can have at most, and
// pairs of lanes are summed with powers of ten in three multiply-adds, each lane holding a
// value of twice as many digits as in the step before.
inline std::uint64_t digits_value(const char* bytes, std::size_t count) noexcept {
    static constexpr std::size_t last_digit = 13;
    // The lanes of `count` digits that end at last_digit, for count in [0, 10].
    static constexpr auto digit_lanes = [] {
        std::array<std::array<unsigned char, mask_span>, common_digit_limit + 1> lanes{};
        for (std::size_t digits = 0; digits <= common_digit_limit; ++digits) {
            for (std::size_t i = last_digit + 1 - digits; i <= last_digit; ++i) {
                lanes[digits][i] = 0xFF;
            }
        }
        return lanes;
    }();
    const __m128i lanes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(digit_lanes[count].data()));
    const __m128i digits = _mm_and_si128(_mm_sub_epi8(load_span(bytes), _mm_set1_epi8('0')), lanes);
    const __m128i zero = _mm_setzero_si128();
    // Lanes 2k and 2k + 1 into 10 d(2k) + d(2k+1), a value of the digits of bytes 2k, 2k + 1.
    const __m128i pairs = _mm_packs_epi32(
        _mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1)),
        _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), _mm_setr_epi16(10, 1, 10, 1, 10, 1, 0, 0)));
    // Pairs of those: bytes 0-3, 4-7, 8-11, and 12-13 alone, the last one weighing 1.
    const __m128i quads =
        _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 1, 0));  // [0, 9999] each
    // Bytes 4-7, and 8-13 as one value of six digits; bytes 0-3 hold no digit.
    const __m128i halves = _mm_madd_epi16(_mm_packs_epi32(quads, quads),
                                          _mm_setr_epi16(0, 1, 100, 1, 0, 0, 0, 0));
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(halves));
    return (both & 0xFFFFFFFF) * 1000000 + (both >> 32);
}

// Where the span that digits_value takes starts, for digits that end before `end`.
inline const char* digits_span(const char* end) noexcept { return end - 14; }

#else

// The value of the `count` digits before `end`, count in [1, 10], from the two words of
// eight bytes that end there: the bytes before the digits are taken as '0'.
inline std::uint64_t digits_value(const char* end, std::size_t count) noexcept {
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

inline const char* digits_span(const char* end) noexcept { return end; }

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
    const std::uint64_t magnitude = detail::digits_value(detail::digits_span(text + end), count);
    return {count_offset + end + 1, saturated_count(negative, magnitude)};
}

}  // namespace reckon::cli
