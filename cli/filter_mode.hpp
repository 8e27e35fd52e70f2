#pragma once

#include <cstddef>

#include "output.hpp"
#include "streams.hpp"

namespace reckon::cli {

// A line is read as if into a buffer of line_size bytes: at most line_size - 1 characters and a
// terminating zero. A longer line is taken in pieces of that many characters, each converted
// as a line of its own.
inline constexpr std::size_t line_size = 80;
inline constexpr std::size_t piece_limit = line_size - 1;

// Where a piece's count text begins: the first 13 characters of a line are other text.
inline constexpr std::size_t count_offset = 13;

// Writes one short-form line for each piece of `input`, until the input ends or a read or
// write fails. Everything taken from `input` has been written out before each read, so a
// line typed at a terminal shows its result at once. The input block is static, one for the
// program: one run at a time.
outcome run_filter_mode(byte_source& input, output_buffer& output) noexcept;

}  // namespace reckon::cli
