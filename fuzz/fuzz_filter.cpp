// Any bytes as standard input, through the real filter path with its buffers, and fed to the
// log converter: both outputs must be that of the plain fgets filter. The first byte picks how
// the input is cut into reads and chunks, so that pieces fall across their ends and those of
// blocks.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filter_mode.hpp"
#include "log_converter.hpp"
#include "output.hpp"
#include "plain_models.hpp"
#include "streams.hpp"

namespace {

// Hands out the input in reads whose sizes follow from the seed: from one byte to several
// blocks.
class chunked_source final : public reckon::cli::byte_source {
public:
    chunked_source(const std::string& input, unsigned seed) : input_(input), state_(seed | 1) {}

    std::ptrdiff_t read(char* into, std::size_t capacity) noexcept override {
        if (offset_ == input_.size()) {
            return 0;
        }
        const std::size_t count = std::min({next_size(), capacity, input_.size() - offset_});
        input_.copy(into, count, offset_);
        offset_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }

    // The size of the next read, from one byte to several blocks.
    std::size_t next_size() noexcept {
        state_ = state_ * 1103515245 + 12345;
        static constexpr std::size_t sizes[] = {1, 2, 7, 13, 78, 79, 80, 81, 161, 4096, 1 << 20};
        return sizes[(state_ >> 16) % std::size(sizes)];
    }

    // Feeds the whole input to `converter` in chunks of the sizes that reads would have.
    int feed_all(reckon::cli::log_converter& converter) noexcept {
        for (std::size_t at = 0; at < input_.size();) {
            const std::size_t count = std::min(next_size(), input_.size() - at);
            if (const int failure = converter.feed(input_.data() + at, count); failure != 0) {
                return failure;
            }
            at += count;
        }
        return converter.finish();
    }

private:
    const std::string& input_;
    unsigned state_;
    std::size_t offset_ = 0;
};

class string_sink final : public reckon::cli::byte_sink {
public:
    int write(const char* bytes, std::size_t size) noexcept override {
        text.append(bytes, size);
        return 0;
    }
    std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    chunked_source source(input, data[0]);
    string_sink sink;
    reckon::cli::output_buffer output(sink);
    reckon::cli::filter_input block;
    const reckon::cli::outcome result = reckon::cli::run_filter_mode(source, output, block);
    chunked_source chunks(input, data[0] + 1);
    string_sink converted;
    reckon::cli::log_converter converter(converted);
    const std::string expected = reckon::plain::filter(input);
    if (result.how != reckon::cli::outcome::ending::done || sink.text != expected ||
        chunks.feed_all(converter) != 0 || converted.text != expected) {
        std::abort();
    }
    return 0;
}
