#include "log_converter.hpp"

namespace reckon::cli {

int log_converter::feed(const char* bytes, std::size_t size) noexcept {
    // Nothing is held between calls, so this only tells whether an earlier write failed.
    if (!output_.flush()) {
        return failure();
    }
    return input_.convert_bytes(bytes, size, output_) && output_.flush() ? 0 : failure();
}

int log_converter::finish() noexcept {
    return input_.finish(output_) && output_.flush() ? 0 : failure();
}

}  // namespace reckon::cli
