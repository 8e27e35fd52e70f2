// The program as a whole, from its arguments to its exit status, for its entry point and for
// the faces of other languages that run it as it is (`python -m reckon`).
#pragma once

#include "argument_mode.hpp"
#include "filter_mode.hpp"
#include "output.hpp"
#include "streams.hpp"

namespace reckon::cli {

// Tells on standard error how the run ended, if it failed, once, and returns the exit status:
// 0, or 1 after a failure.
int report(const outcome& result) noexcept;

// Runs the program over the standard descriptors with the `count` arguments at `arguments`,
// those after its name: argument mode if there are any, filter mode if none, with `output`
// (whose sink is standard output) and `input` for its blocks. Tells on standard error how a
// read or write failed, once, and returns the exit status: 0, or 1 after a failure.
//
// Inline, and with the arguments as a count as the entry point has them: so the program's
// filter takes the instructions a line that it took when its entry point chose the mode
// itself. Given the arguments as a range [first, last), the same code compiled to a loop of
// one instruction a line more on a log and four more on spread counts (callgrind).
inline int run_program(int count, const char* const* arguments, output_buffer& output,
                       filter_input& input) noexcept {
    if (count > 0) {
        return report(run_argument_mode(arguments, arguments + count, output));
    }
    descriptor_source standard_input_source{standard_input};
    return report(run_filter_mode(standard_input_source, output, input));
}

// The blocks of one run, for a caller that keeps them together on the heap; the program keeps
// each in static storage of its own.
struct program_blocks {
    descriptor_sink sink{standard_output};
    output_buffer output{sink};
    filter_input input;
};

}  // namespace reckon::cli
