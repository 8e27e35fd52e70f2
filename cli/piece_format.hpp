// The shape of the filter's input: how a line is cut into pieces, and where a piece's count
// text begins. The filter and its readers of a piece share it.
#pragma once

#include <cstddef>

namespace reckon::cli {

// A line is read as if into a buffer of line_size bytes: at most line_size - 1 characters and a
// terminating zero. A longer line is taken in pieces of that many characters, each converted
// as a line of its own.
inline constexpr std::size_t line_size = 80;
inline constexpr std::size_t piece_limit = line_size - 1;

// Where a piece's count text begins: the first 13 characters of a line are other text.
inline constexpr std::size_t count_offset = 13;

}  // namespace reckon::cli
