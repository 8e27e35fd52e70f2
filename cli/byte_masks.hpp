// Sixteen bytes, a span, looked at in a few wide steps: where its first byte of a kind is, and
// whether any of some of its bytes answers a question. Where the machine has vectors of 16
// bytes (SSE2 on x86, SIMD128 on WebAssembly), one compares all sixteen at once and a mask of
// the answers is taken from the bytes' high bits. Everywhere else the span is two words of eight
// bytes, and a few word operations (SWAR) answer each byte's question in its high bit: the
// lowest such bit is then the first byte that answers, and any such bit says that one does.
// All sixteen bytes at `bytes` (and `other`) must be readable.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_order.hpp"

namespace reckon::cli {

// The eight bytes at `bytes` as a word whose lowest byte is the first in memory.
inline std::uint64_t load_word(const char* bytes) noexcept {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return little_endian(word);
}

}  // namespace reckon::cli

// RECKON_VECTOR_SPANS: whether a span is one vector of 16 bytes, with SSE2 on x86 or SIMD128 on
// WebAssembly, or two words, the portable code that every other CPU builds. A build with
// RECKON_PORTABLE takes the portable code there too, so that its tests run natively. The
// functions below the vector operations are written once for both kinds of vector.
#if defined(__SSE2__) && !defined(RECKON_PORTABLE)
#define RECKON_VECTOR_SPANS 1
#include <emmintrin.h>

namespace reckon::cli::detail {

using span_vector = __m128i;

inline span_vector load_span(const char* bytes) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
inline span_vector each_byte_is(char c) noexcept { return _mm_set1_epi8(c); }
inline span_vector bytes_minus(span_vector a, span_vector b) noexcept { return _mm_sub_epi8(a, b); }
inline span_vector equal_bytes(span_vector a, span_vector b) noexcept {
    return _mm_cmpeq_epi8(a, b);
}
// Each byte of `a` that is no more than that of `limit`, unsigned: then the larger is the limit.
inline span_vector bytes_at_most(span_vector a, span_vector limit) noexcept {
    return _mm_cmpeq_epi8(_mm_max_epu8(a, limit), limit);
}
inline std::uint32_t high_bits_of_bytes(span_vector a) noexcept {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(a));
}

// For the digits' values: bytes and lanes of 16 and 32 bits, and the vector's low 64 bits.
inline span_vector and_bytes(span_vector a, span_vector b) noexcept { return _mm_and_si128(a, b); }
inline span_vector widened_low_bytes(span_vector a) noexcept {
    return _mm_unpacklo_epi8(a, _mm_setzero_si128());
}
inline span_vector widened_high_bytes(span_vector a) noexcept {
    return _mm_unpackhi_epi8(a, _mm_setzero_si128());
}
inline span_vector lanes_of_16(short a, short b, short c, short d, short e, short f, short g,
                               short h) noexcept {
    return _mm_setr_epi16(a, b, c, d, e, f, g, h);
}
// Lanes of 32 bits, each the sum of the products of two lanes of 16 of `a` and of `b`.
inline span_vector pair_sums(span_vector a, span_vector b) noexcept { return _mm_madd_epi16(a, b); }
// The lanes of 32 bits of `a`, then those of `b`, as lanes of 16 (each value fits).
inline span_vector narrowed(span_vector a, span_vector b) noexcept { return _mm_packs_epi32(a, b); }
inline std::uint64_t low_half(span_vector a) noexcept {
#if defined(__x86_64__)
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(a));
#else
    std::uint64_t half;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&half), a);
    return half;
#endif
}

}  // namespace reckon::cli::detail

#elif defined(__wasm_simd128__) && !defined(RECKON_PORTABLE)
#define RECKON_VECTOR_SPANS 1
#include <wasm_simd128.h>

namespace reckon::cli::detail {

using span_vector = v128_t;

inline span_vector load_span(const char* bytes) noexcept { return wasm_v128_load(bytes); }
inline span_vector each_byte_is(char c) noexcept { return wasm_i8x16_splat(c); }
inline span_vector bytes_minus(span_vector a, span_vector b) noexcept {
    return wasm_i8x16_sub(a, b);
}
inline span_vector equal_bytes(span_vector a, span_vector b) noexcept {
    return wasm_i8x16_eq(a, b);
}
inline span_vector bytes_at_most(span_vector a, span_vector limit) noexcept {
    return wasm_u8x16_le(a, limit);
}
inline std::uint32_t high_bits_of_bytes(span_vector a) noexcept {
    return static_cast<std::uint32_t>(wasm_i8x16_bitmask(a));
}

inline span_vector and_bytes(span_vector a, span_vector b) noexcept { return wasm_v128_and(a, b); }
inline span_vector widened_low_bytes(span_vector a) noexcept {
    return wasm_u16x8_extend_low_u8x16(a);
}
inline span_vector widened_high_bytes(span_vector a) noexcept {
    return wasm_u16x8_extend_high_u8x16(a);
}
inline span_vector lanes_of_16(short a, short b, short c, short d, short e, short f, short g,
                               short h) noexcept {
    return wasm_i16x8_make(a, b, c, d, e, f, g, h);
}
inline span_vector pair_sums(span_vector a, span_vector b) noexcept {
    return wasm_i32x4_dot_i16x8(a, b);
}
inline span_vector narrowed(span_vector a, span_vector b) noexcept {
    return wasm_i16x8_narrow_i32x4(a, b);
}
inline std::uint64_t low_half(span_vector a) noexcept {
    return static_cast<std::uint64_t>(wasm_i64x2_extract_lane(a, 0));
}

}  // namespace reckon::cli::detail

#else
#define RECKON_VECTOR_SPANS 0
#endif

namespace reckon::cli {

inline constexpr std::size_t mask_span = 16;

#if RECKON_VECTOR_SPANS

namespace detail {

// Each returns a mask with bit i set where byte i of the span answers, bits 16 and up clear.
inline std::uint32_t bytes_equal_to(const char* bytes, char c) noexcept {
    return high_bits_of_bytes(equal_bytes(load_span(bytes), each_byte_is(c)));
}

inline std::uint32_t bytes_equal(const char* bytes, const char* other) noexcept {
    return high_bits_of_bytes(equal_bytes(load_span(bytes), load_span(other)));
}

// '0' to '9': a byte minus '0' is a digit when it is no more than 9 as an unsigned byte.
inline std::uint32_t decimal_digits(const char* bytes) noexcept {
    return high_bits_of_bytes(
        bytes_at_most(bytes_minus(load_span(bytes), each_byte_is('0')), each_byte_is(9)));
}

// The mask of the first `count` bytes of a span, count in [0, 16].
constexpr std::uint32_t first_bytes_of_span(std::size_t count) noexcept {
    return (std::uint32_t{1} << count) - 1;
}

// The index of the lowest bit of `mask`, 16 if it has none of bits 0 to 15. (The bit set
// above them also tells the compiler that the count has a bit to find.)
constexpr std::uint32_t first_of_span(std::uint32_t mask) noexcept {
    return static_cast<std::uint32_t>(std::countr_zero(mask | std::uint32_t{1} << mask_span));
}

}  // namespace detail

// The index of the first byte of the span at `bytes` that is `c`: 16 if none is.
inline std::uint32_t first_byte_equal_to(const char* bytes, char c) noexcept {
    return detail::first_of_span(detail::bytes_equal_to(bytes, c));
}

// The index of the first byte of the span at `bytes` from byte `from` on, `from` 0 or 1, that
// is no decimal digit: 16 if none is.
inline std::uint32_t first_non_digit(const char* bytes, std::uint32_t from) noexcept {
    return detail::first_of_span(~(detail::decimal_digits(bytes) | from));
}

// What bytes_differ and any_of_first_bytes_equal_to return: not 0 if some byte answers.
using any_bytes = std::uint32_t;

// Some bytes of a span, as bytes_differ takes them: their mask.
using span_selection = std::uint32_t;

constexpr span_selection select_first_bytes(std::size_t count) noexcept {
    return detail::first_bytes_of_span(count);
}

// Not 0 if one of the selected bytes of the span at `bytes` differs from that of `other`.
inline any_bytes bytes_differ(const char* bytes, const char* other,
                              span_selection selected) noexcept {
    return ~detail::bytes_equal(bytes, other) & selected;
}

// Not 0 if one of the first `count` bytes at `bytes`, count in [8, 16], is `c`.
template <std::size_t count>
any_bytes any_of_first_bytes_equal_to(const char* bytes, char c) noexcept {
    static_assert(count >= 8 && count <= mask_span);
    return detail::bytes_equal_to(bytes, c) & detail::first_bytes_of_span(count);
}

#else

namespace detail {

inline constexpr std::uint64_t each_byte = 0x0101010101010101;
inline constexpr std::uint64_t high_bits = 0x8080808080808080;
inline constexpr std::uint64_t low_bits = ~high_bits;

// A word of eight bytes `c`.
constexpr std::uint64_t each_byte_is(char c) noexcept {
    return each_byte * static_cast<unsigned char>(c);
}

// The high bit of each byte of `word` that is 0, and of no byte below the first such one: a
// borrow may set it in bytes above that byte as well, so that the lowest bit set is exact,
// and whether any is.
constexpr std::uint64_t zero_bytes_from_first(std::uint64_t word) noexcept {
    return (word - each_byte) & ~word & high_bits;
}

// The high bit of each byte of `word` that is no decimal digit. Xor with '0' leaves a digit's
// value, 0 to 9, and every other byte at 10 or more: its low seven bits plus 0x76 reach 0x80
// from 10 on, without carrying into the next byte, or its own high bit is set.
constexpr std::uint64_t non_digit_bytes(std::uint64_t word) noexcept {
    const std::uint64_t values = word ^ each_byte_is('0');
    return (((values & low_bits) + 0x76 * each_byte) | values) & high_bits;
}

// The index of the first byte of a span whose high bit is set in the span's two words, 16 if
// none is. countr_zero gives 64, eight bytes, for a word of none.
constexpr std::uint32_t first_of_span(std::uint64_t first, std::uint64_t second) noexcept {
    return first != 0 ? static_cast<std::uint32_t>(std::countr_zero(first)) / 8
                      : 8 + static_cast<std::uint32_t>(std::countr_zero(second)) / 8;
}

}  // namespace detail

inline std::uint32_t first_byte_equal_to(const char* bytes, char c) noexcept {
    return detail::first_of_span(
        detail::zero_bytes_from_first(load_word(bytes) ^ detail::each_byte_is(c)),
        detail::zero_bytes_from_first(load_word(bytes + 8) ^ detail::each_byte_is(c)));
}

inline std::uint32_t first_non_digit(const char* bytes, std::uint32_t from) noexcept {
    return detail::first_of_span(
        detail::non_digit_bytes(load_word(bytes)) & ~(std::uint64_t{from} << 7),
        detail::non_digit_bytes(load_word(bytes + 8)));
}

using any_bytes = std::uint64_t;

// All the bits of each selected byte, in each of the span's two words.
struct span_selection {
    std::uint64_t first;
    std::uint64_t second;
};

constexpr span_selection select_first_bytes(std::size_t count) noexcept {
    const auto first_bytes_of_word = [](std::size_t bytes) {  // bytes in [0, 8]
        return bytes == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * bytes);
    };
    return {first_bytes_of_word(count < 8 ? count : 8),
            first_bytes_of_word(count > 8 ? count - 8 : 0)};
}

inline any_bytes bytes_differ(const char* bytes, const char* other,
                              span_selection selected) noexcept {
    return ((load_word(bytes) ^ load_word(other)) & selected.first) |
           ((load_word(bytes + 8) ^ load_word(other + 8)) & selected.second);
}

// The first eight bytes, and the last eight of the `count`, which may overlap them.
template <std::size_t count>
any_bytes any_of_first_bytes_equal_to(const char* bytes, char c) noexcept {
    static_assert(count >= 8 && count <= mask_span);
    return detail::zero_bytes_from_first(load_word(bytes) ^ detail::each_byte_is(c)) |
           detail::zero_bytes_from_first(load_word(bytes + count - 8) ^ detail::each_byte_is(c));
}

#endif

}  // namespace reckon::cli
