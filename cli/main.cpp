// reckon: prints minute counts as dates and times of the reckoning calendar. With arguments,
// one long line for each; with none, a filter from standard input to standard output.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "argument_mode.hpp"
#include "filter_mode.hpp"
#include "output.hpp"
#include "streams.hpp"

namespace {

// The whole message is written in one call, and a pipe takes a write of at most PIPE_BUF bytes
// whole: where many copies of reckon share one standard error, their lines never tear. 512 is
// the least PIPE_BUF that POSIX allows; any reason of the C library fits many times over.
constexpr std::size_t message_size = 512;

// Tells on standard error how the run failed, once, and returns the exit status.
int report(const reckon::cli::outcome& result) noexcept {
    using ending = reckon::cli::outcome::ending;
    if (result.how == ending::done) {
        return 0;
    }
    const std::string_view what =
        result.how == ending::write_failed ? "reckon: write error: " : "reckon: read error: ";
    const std::string_view reason = std::strerror(result.error_number);
    char message[message_size];
    char* end = std::copy(what.begin(), what.end(), message);
    // The line feed always fits: a reason too long for the rest is cut short.
    end = std::copy_n(reason.begin(), std::min(reason.size(), message_size - what.size() - 1), end);
    *end++ = '\n';
    reckon::cli::descriptor_sink error_stream{reckon::cli::standard_error};
    // Nothing more can be done if the message cannot be written either.
    static_cast<void>(error_stream.write(message, static_cast<std::size_t>(end - message)));
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Static: the output block is 32 KiB, the input block 128 KiB, and reckon runs under a stack
    // limit below either.
    static reckon::cli::descriptor_sink standard_output{reckon::cli::standard_output};
    static reckon::cli::output_buffer output{standard_output};
    if (argc > 1) {
        return report(reckon::cli::run_argument_mode(argv + 1, argv + argc, output));
    }
    reckon::cli::descriptor_source standard_input{reckon::cli::standard_input};
    static reckon::cli::filter_input input_block;
    return report(reckon::cli::run_filter_mode(standard_input, output, input_block));
}
