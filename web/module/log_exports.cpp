// The log converter: the filter of the program, run over a file that the page hands over in
// chunks. A piece's line depends on nothing before it, so each chunk's whole pieces convert as
// an input of their own, and the unfinished piece at its end is kept for the next chunk. Lines
// go out to the page through the one function it gives the module, take_output.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "exports.hpp"
#include "filter_mode.hpp"
#include "output.hpp"
#include "piece_format.hpp"
#include "streams.hpp"

// Hands the page `size` bytes of output at `bytes`, which it copies before it returns.
extern "C" __attribute__((import_module("reckon_page"), import_name("take_output"))) void
take_output(const char* bytes, std::size_t size);

namespace {

using reckon::cli::piece_limit;

// A chunk of the page's file, read in large steps, after the kept bytes of an unfinished piece:
// fewer than piece_limit of them, since piece_limit bytes are a whole piece.
constexpr std::size_t chunk_capacity = 4 * 1024 * 1024;
char input[piece_limit - 1 + chunk_capacity];

// How many of the `size` bytes at `text` are whole pieces: up to and including the last line
// feed, which ends a piece, and after it as many pieces of piece_limit bytes as there are.
std::size_t whole_pieces(const char* text, std::size_t size) noexcept {
    std::size_t line_end = size;
    while (line_end > 0 && text[line_end - 1] != '\n') {
        --line_end;
    }
    return line_end + (size - line_end) / piece_limit * piece_limit;
}

// The bytes of one input, handed to the filter in one read.
class memory_source final : public reckon::cli::byte_source {
public:
    memory_source(const char* bytes, std::size_t size) noexcept : bytes_(bytes), size_(size) {}
    std::ptrdiff_t read(char* into, std::size_t capacity) noexcept override {
        const std::size_t count = capacity < size_ ? capacity : size_;
        std::memcpy(into, bytes_, count);
        bytes_ += count;
        size_ -= count;
        return static_cast<std::ptrdiff_t>(count);
    }

private:
    const char* bytes_;
    std::size_t size_;
};

// The page, which takes every write.
class page_sink final : public reckon::cli::byte_sink {
public:
    int write(const char* bytes, std::size_t size) noexcept override {
        take_output(bytes, size);
        return 0;
    }
};

page_sink page;
reckon::cli::output_buffer output{page};

}  // namespace

// Where the page writes each chunk: at log_input() + the count that the last call returned
// (0 before the first chunk), at most log_chunk_capacity() bytes.
RECKON_PAGE_EXPORT(log_input) char* log_input() { return input; }
RECKON_PAGE_EXPORT(log_chunk_capacity) std::int32_t log_chunk_capacity() {
    return static_cast<std::int32_t>(chunk_capacity);
}

// Converts the whole pieces of the `size` bytes at log_input(), or all of them if `last` is not
// 0, their lines going out through take_output, and moves the rest to the start of log_input().
// Returns the count of bytes kept there.
RECKON_PAGE_EXPORT(convert_log_chunk)
std::int32_t convert_log_chunk(std::int32_t size, std::int32_t last) {
    const auto held = static_cast<std::size_t>(size);
    const std::size_t whole = last != 0 ? held : whole_pieces(input, held);
    memory_source source{input, whole};
    // Output to the page never fails, and a memory source never fails to read.
    static_cast<void>(reckon::cli::run_filter_mode(source, output));
    std::memmove(input, input + whole, held - whole);
    return static_cast<std::int32_t>(held - whole);
}
