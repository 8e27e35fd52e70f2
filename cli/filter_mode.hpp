#pragma once

#include "output.hpp"
#include "piece_format.hpp"
#include "streams.hpp"

namespace reckon::cli {

// Writes one short-form line for each piece of `input`, until the input ends or a read or
// write fails. Everything taken from `input` has been written out before each read, so a
// line typed at a terminal shows its result at once. The input block is static, one for the
// program: one run at a time.
outcome run_filter_mode(byte_source& input, output_buffer& output) noexcept;

}  // namespace reckon::cli
