// The log converter: the filter of the program, run over a file that the page hands over in
// chunks, through the converter that the C library gives other languages. Lines go out to the
// page through the one function it gives the module, take_output.

#include <cstddef>
#include <cstdint>
#include <new>

#include "exports.hpp"
#include "log_converter.hpp"
#include "streams.hpp"

// Hands the page `size` bytes of output at `bytes`, which it copies before it returns.
extern "C" __attribute__((import_module("reckon_page"), import_name("take_output"))) void
take_output(const char* bytes, std::size_t size);

namespace {

// A chunk of the page's file, read in large steps.
constexpr std::size_t chunk_capacity = 4 * 1024 * 1024;
char input[chunk_capacity];

// The page, which takes every write.
class page_sink final : public reckon::cli::byte_sink {
public:
    int write(const char* bytes, std::size_t size) noexcept override {
        take_output(bytes, size);
        return 0;
    }
};

page_sink page;

// The page converts one log at a time: its converter lives here, made anew for each log, so
// that a log given up half way leaves nothing to the next.
alignas(
    reckon::cli::log_converter) unsigned char converter_storage[sizeof(reckon::cli::log_converter)];
reckon::cli::log_converter* converter = nullptr;

}  // namespace

// Where the page writes each chunk: at log_input(), at most log_chunk_capacity() bytes.
RECKON_PAGE_EXPORT(log_input) char* log_input() { return input; }
RECKON_PAGE_EXPORT(log_chunk_capacity) std::int32_t log_chunk_capacity() {
    return static_cast<std::int32_t>(chunk_capacity);
}

// Starts a new log, forgetting what is left of the last one.
RECKON_PAGE_EXPORT(start_log) void start_log() {
    converter = new (converter_storage) reckon::cli::log_converter(page);
}

// Converts the `size` bytes at log_input(), the next of the log, their lines going out through
// take_output, and ends the log if `last` is not 0. Output to the page never fails.
RECKON_PAGE_EXPORT(convert_log_chunk)
void convert_log_chunk(std::int32_t size, std::int32_t last) {
    static_cast<void>(converter->feed(input, static_cast<std::size_t>(size)));
    if (last != 0) {
        static_cast<void>(converter->finish());
    }
}
