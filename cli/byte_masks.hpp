// Sixteen bytes looked at in one step: each function returns a mask with bit i set where byte
// i of the span answers its question, bits 16 and up clear. One SSE2 compare and movemask
// each where the machine has them; a loop over the bytes, the same answer, everywhere else.
// All sixteen bytes at `bytes` (and `other`) must be readable.
#pragma once

#include <cstddef>
#include <cstdint>

// RECKON_SSE2: whether the wide steps of the filter's readers take SSE2, where the machine has
// it, or the portable code that every other CPU builds. A build with RECKON_PORTABLE takes the
// portable code on x86-64 too, so that its tests run natively.
#if defined(__SSE2__) && !defined(RECKON_PORTABLE)
#define RECKON_SSE2 1
#include <emmintrin.h>
#else
#define RECKON_SSE2 0
#endif

namespace reckon::cli {

inline constexpr std::size_t mask_span = 16;

#if RECKON_SSE2

inline __m128i load_span(const char* bytes) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline std::uint32_t bytes_equal_to(const char* bytes, char c) noexcept {
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(load_span(bytes), _mm_set1_epi8(c))));
}

inline std::uint32_t bytes_equal(const char* bytes, const char* other) noexcept {
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(load_span(bytes), load_span(other))));
}

// '0' to '9': a byte minus '0' is a digit when it is no more than 9 as an unsigned byte.
inline std::uint32_t decimal_digits(const char* bytes) noexcept {
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i values = _mm_sub_epi8(load_span(bytes), _mm_set1_epi8('0'));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(values, nine), nine)));
}

#else

inline std::uint32_t bytes_equal_to(const char* bytes, char c) noexcept {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < mask_span; ++i) {
        mask |= std::uint32_t{bytes[i] == c} << i;
    }
    return mask;
}

inline std::uint32_t bytes_equal(const char* bytes, const char* other) noexcept {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < mask_span; ++i) {
        mask |= std::uint32_t{bytes[i] == other[i]} << i;
    }
    return mask;
}

inline std::uint32_t decimal_digits(const char* bytes) noexcept {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < mask_span; ++i) {
        const unsigned value = static_cast<unsigned char>(bytes[i]) - unsigned{'0'};
        mask |= std::uint32_t{value <= 9} << i;
    }
    return mask;
}

#endif

// The mask of the first `count` bytes of a span, count in [0, 16].
constexpr std::uint32_t first_bytes_of_span(std::size_t count) noexcept {
    return (std::uint32_t{1} << count) - 1;
}

}  // namespace reckon::cli
