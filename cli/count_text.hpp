// The count text rule, shared by argument mode and filter mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace reckon::cli {

// Reads a minute count from the start of `text` exactly as strtol with base 0 would, saturated
// to the signed 32-bit range: leading white space, one optional sign, then "0x" or "0X" for
// hexadecimal, a leading 0 for octal, decimal otherwise; digits up to the first character that
// is not one (a zero byte or the end of `text` included). A text without digits reads as 0.
// Never fails and reads nothing past the end of `text`.
std::int32_t read_count(std::string_view text) noexcept;

}  // namespace reckon::cli
