#pragma once

#include "output.hpp"

namespace reckon::cli {

// Writes one long-form line for each of the count texts in [first, last), in order.
outcome run_argument_mode(const char* const* first, const char* const* last,
                          output_buffer& output) noexcept;

}  // namespace reckon::cli
