// Words read from or written to memory a byte at a time in order, on machines of either byte
// order.
#pragma once

#include <bit>
#include <cstdint>

namespace reckon::cli {

// The word with the byte first in memory as its lowest: `value` itself on a little-endian
// machine, its bytes swapped on a big-endian one. The same swap turns such a word back into
// the order of memory. One instruction through the builtin of GCC and clang; the shifts of the
// standard language for any other compiler.
constexpr std::uint64_t little_endian(std::uint64_t value) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        return value;
    } else {
#if defined(__GNUC__) || defined(__clang__)
        return __builtin_bswap64(value);
#else
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i, value >>= 8) {
            swapped = swapped << 8 | (value & 0xFF);
        }
        return swapped;
#endif
    }
}

}  // namespace reckon::cli
