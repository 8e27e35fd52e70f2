// The program as a whole, from its arguments to its exit status, for its entry point and for
// the faces of other languages that run it as it is (`python -m reckon`).
#pragma once

#include "filter_mode.hpp"
#include "output.hpp"
#include "streams.hpp"

namespace reckon::cli {

// The blocks of one run: more than a small stack has room for, so the program keeps them in
// static storage and other callers on the heap.
struct program_blocks {
    descriptor_sink sink{standard_output};
    output_buffer output{sink};
    filter_input input;
};

// Runs the program over the standard descriptors with the arguments in [first, last), those
// after its name: argument mode if there are any, filter mode if none. Tells on standard error
// how a read or write failed, once, and returns the exit status: 0, or 1 after a failure.
int run_program(const char* const* first, const char* const* last, program_blocks& blocks) noexcept;

}  // namespace reckon::cli
