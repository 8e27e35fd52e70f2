/*
 * Hands held bytes to the sink until a write fails.
 */
#include "output.hpp"

namespace reckon::cli {

bool output_buffer::flush() noexcept {
    if (error_ == 0 && used_ > 0) {
        error_ = sink_.write(bytes_, used_);
        // Dropped even on failure, never resent.
        used_ = 0;
    }
    return error_ == 0;
}

}  // namespace reckon::cli
