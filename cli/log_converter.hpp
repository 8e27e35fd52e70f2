// The filter over a log that its caller hands over in chunks, rather than one that it reads:
// for the libraries and the page, whose callers hold the bytes.
#pragma once

#include <cstddef>

#include "filter_mode.hpp"
#include "output.hpp"
#include "streams.hpp"

namespace reckon::cli {

// Gives exactly the bytes that the filter writes for the log fed to it, whatever the chunks:
// a piece's line depends on its bytes alone, and the converter keeps an unfinished piece for
// the next chunk as the filter keeps it for the next read. Its lines go to `sink`.
class log_converter {
public:
    explicit log_converter(byte_sink& sink) noexcept : output_(sink) {}

    // Converts the next `size` bytes of the log. Before it returns, the lines of every whole
    // piece fed so far have gone to the sink. Returns 0, or the sink's failure value, which
    // every later call returns too, writing nothing more.
    int feed(const char* bytes, std::size_t size) noexcept;

    // Writes the line of the unfinished piece, if any, as the log's last piece; the converter
    // then takes a new log. Returns 0, or the sink's failure value.
    int finish() noexcept;

private:
    int failure() const noexcept { return output_.write_failure().error_number; }

    output_buffer output_;
    filter_input input_;
};

}  // namespace reckon::cli
