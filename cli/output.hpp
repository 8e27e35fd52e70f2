// The one place that writes the program's output and knows how writing fails.
#pragma once

#include <cstddef>

#include "streams.hpp"

namespace reckon::cli {

// How a run ended: the input or the arguments all converted, or a read or write that failed,
// with its errno value.
struct outcome {
    enum class ending { done, read_failed, write_failed };
    ending how = ending::done;
    int error_number = 0;
};

// Gathers output lines into one fixed block and hands them to the sink a block at a time.
// After the first failed write it takes nothing more: the caller must stop. It holds its block,
// which is more than a small stack has room for: the program keeps its one in static storage.
class output_buffer {
public:
    // Large enough that output to a file or pipe goes out in large blocks, small enough to stay
    // in the cache beside the input block. Blocks of 64 KiB were no faster; this size leaves
    // the larger input block room in the program's memory.
    static constexpr std::size_t capacity = 32 * 1024;

    explicit output_buffer(byte_sink& sink) noexcept : sink_(sink) {}
    output_buffer(const output_buffer&) = delete;
    output_buffer& operator=(const output_buffer&) = delete;

    // Returns room for at least `size` (at most `capacity`) bytes, writing out what is held
    // first if there is less; nullptr if that write failed. Hand the end of what was put there
    // to commit.
    char* reserve(std::size_t size) noexcept {
        if (capacity - used_ < size && !flush()) {
            return nullptr;
        }
        return bytes_ + used_;
    }
    void commit(const char* end) noexcept { used_ = static_cast<std::size_t>(end - bytes_); }

    // Writes out everything held. Returns false if that, or any earlier write, failed.
    bool flush() noexcept;

    // The ending of a run whose last write failed.
    outcome write_failure() const noexcept { return {outcome::ending::write_failed, error_}; }

private:
    byte_sink& sink_;
    std::size_t used_ = 0;
    int error_ = 0;
    char bytes_[capacity];
};

}  // namespace reckon::cli
