#include "log_converter.hpp"

#include <algorithm>
#include <cstring>

namespace reckon::cli {

int log_converter::feed(const char* bytes, std::size_t size) noexcept {
    // Nothing is held between calls, so this only tells whether an earlier write failed.
    if (!output_.flush()) {
        return failure();
    }
    while (size != 0) {
        const std::size_t taken = std::min(size, input_.room_size());
        std::memcpy(input_.room(), bytes, taken);
        if (!input_.convert(taken, output_)) {
            return failure();
        }
        bytes += taken;
        size -= taken;
    }
    return output_.flush() ? 0 : failure();
}

int log_converter::finish() noexcept {
    return input_.finish(output_) && output_.flush() ? 0 : failure();
}

}  // namespace reckon::cli
