// The count text rule, shared by argument mode and filter mode.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace reckon::cli {

// Reads a minute count from the start of `text` exactly as strtol with base 0 would, saturated
// to the signed 32-bit range: leading white space, one optional sign, then "0x" or "0X" for
// hexadecimal, a leading 0 for octal, decimal otherwise; digits up to the first character that
// is not one (a zero byte or the end of `text` included). A text without digits reads as 0.
// Never fails and reads nothing past the end of `text`.
std::int32_t read_count(std::string_view text) noexcept;

// What read_count and the filter's reader of common pieces share.

// The largest magnitude that any count needs (that of INT32_MIN).
inline constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 31;

// The count of a sign and a magnitude of any size, saturated to the signed 32-bit range. A
// magnitude that needs saturating is rare, and its test is a branch, off the path of the
// value: a count's chain of dependent steps is what limits the filter.
constexpr std::int32_t saturated_count(bool negative, std::uint64_t magnitude) noexcept {
    if (magnitude >= magnitude_limit) [[unlikely]] {
        return negative ? std::numeric_limits<std::int32_t>::min()
                        : std::numeric_limits<std::int32_t>::max();
    }
    const auto value = static_cast<std::int32_t>(magnitude);  // [0, 2^31 - 1]
    return negative ? -value : value;
}

// The value of eight decimal digits, one a byte as values 0 to 9, in a word whose lowest byte
// holds the first digit (as little_endian puts the first byte in memory there): pairs of bytes
// into two-digit values, pairs of those into four, and the two halves.
constexpr std::uint64_t eight_digit_value(std::uint64_t digits) noexcept {
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFF;
}

}  // namespace reckon::cli
