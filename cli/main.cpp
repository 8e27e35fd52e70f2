// reckon: prints minute counts as dates and times of the reckoning calendar. With arguments,
// one long line for each; with none, a filter from standard input to standard output.

#include <cstring>

#include "argument_mode.hpp"
#include "filter_mode.hpp"
#include "output.hpp"
#include "streams.hpp"

namespace {

// Tells on standard error how the run failed, once, and returns the exit status.
int report(const reckon::cli::outcome& result) noexcept {
    using ending = reckon::cli::outcome::ending;
    if (result.how == ending::done) {
        return 0;
    }
    const char* const what =
        result.how == ending::write_failed ? "reckon: write error: " : "reckon: read error: ";
    reckon::cli::descriptor_sink error_stream{reckon::cli::standard_error};
    const char* const reason = std::strerror(result.error_number);
    // Nothing more can be done if the message cannot be written either.
    static_cast<void>(error_stream.write(what, std::strlen(what)) == 0 &&
                      error_stream.write(reason, std::strlen(reason)) == 0 &&
                      error_stream.write("\n", 1) == 0);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    reckon::cli::descriptor_sink standard_output{reckon::cli::standard_output};
    reckon::cli::output_buffer output{standard_output};
    if (argc > 1) {
        return report(reckon::cli::run_argument_mode(argv + 1, argv + argc, output));
    }
    reckon::cli::descriptor_source standard_input{reckon::cli::standard_input};
    return report(reckon::cli::run_filter_mode(standard_input, output));
}
