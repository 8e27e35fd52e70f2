// reckon: prints minute counts as dates and times of the reckoning calendar. With arguments,
// one long line for each; with none, a filter from standard input to standard output.

#include "program.hpp"

int main(int argc, char* argv[]) {
    // Static: the output block is 32 KiB, the input block 128 KiB, and reckon runs under a stack
    // limit below either.
    static reckon::cli::descriptor_sink standard_output{reckon::cli::standard_output};
    static reckon::cli::output_buffer output{standard_output};
    static reckon::cli::filter_input input;
    return reckon::cli::run_program(argc - 1, argv + 1, output, input);
}
