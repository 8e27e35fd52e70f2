// The log converter: the filter of the program, over a log that the JavaScript hands over in
// chunks, through the converter that the C library gives other languages. Lines go out through
// the one function that the JavaScript gives the module, take_output.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "exports.hpp"
#include "log_converter.hpp"
#include "streams.hpp"

// Hands the converter numbered `converter` of the page's JavaScript `size` bytes of output at
// `bytes`, which it copies before it returns.
extern "C" __attribute__((import_module("reckon_page"), import_name("take_output"))) void
take_output(std::int32_t converter, const char* bytes, std::size_t size);

namespace {

// A chunk of a log, written here by the JavaScript and converted at once: any converter's next
// bytes, at most chunk_capacity of them.
constexpr std::size_t chunk_capacity = 4 * 1024 * 1024;
char input[chunk_capacity];

// The JavaScript's converter, numbered by it, which takes every write.
class page_sink final : public reckon::cli::byte_sink {
public:
    explicit page_sink(std::int32_t number) noexcept : number_(number) {}
    int write(const char* bytes, std::size_t size) noexcept override {
        take_output(number_, bytes, size);
        return 0;
    }

private:
    std::int32_t number_;
};

// A converter of its own for each log, so that two never meet: the JavaScript makes one for
// each log and frees it after.
struct page_converter {
    explicit page_converter(std::int32_t number) noexcept : sink(number), converter(sink) {}
    page_sink sink;
    reckon::cli::log_converter converter;
};

}  // namespace

// Where the JavaScript writes each chunk: at log_input(), at most log_chunk_capacity() bytes.
RECKON_PAGE_EXPORT(log_input) char* log_input() { return input; }
RECKON_PAGE_EXPORT(log_chunk_capacity) std::int32_t log_chunk_capacity() {
    return static_cast<std::int32_t>(chunk_capacity);
}

// A new converter whose lines go to take_output with `number`; 0 if there is no memory for it.
RECKON_PAGE_EXPORT(log_converter_new) page_converter* log_converter_new(std::int32_t number) {
    void* const memory = std::malloc(sizeof(page_converter));
    return memory == nullptr ? nullptr : new (memory) page_converter(number);
}

// Converts the `size` bytes at log_input(), the next of the converter's log. Output to the
// JavaScript never fails.
RECKON_PAGE_EXPORT(log_feed) void log_feed(page_converter* converter, std::int32_t size) {
    static_cast<void>(converter->converter.feed(input, static_cast<std::size_t>(size)));
}

// Ends the converter's log: the line of what is left after its last line feed, if anything is.
RECKON_PAGE_EXPORT(log_finish) void log_finish(page_converter* converter) {
    static_cast<void>(converter->converter.finish());
}

RECKON_PAGE_EXPORT(log_converter_free) void log_converter_free(page_converter* converter) {
    converter->~page_converter();
    std::free(converter);
}
