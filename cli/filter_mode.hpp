#pragma once

#include <cstddef>

#include "output.hpp"
#include "piece_format.hpp"
#include "streams.hpp"

namespace reckon::cli {

// The input of one filter run: the block that each read fills, with the unfinished piece that
// the last read ended in kept at its start. Every run takes a block of its own, so that two
// runs never meet; at 128 KiB it is more than a small stack has room for, and the program keeps
// its one in static storage.
class filter_input {
public:
    // Input is read in blocks of this size, and pieces are found in place in the block. A read
    // of a large file costs its system call and its copy; blocks of 128 KiB took a few percent
    // less time than blocks of 64 KiB on a log of short lines, where the reading is a third of
    // the work.
    static constexpr std::size_t block_size = 128 * 1024;
    static_assert(block_size > piece_limit, "an unfinished piece must leave room to read");
    // The bytes after the input that the readers of a piece may read: a whole piece of 79
    // bytes, rounded up to 16-byte spans.
    static constexpr std::size_t overrun = 80;

    filter_input() noexcept = default;
    filter_input(const filter_input&) = delete;
    filter_input& operator=(const filter_input&) = delete;

    // Where the next input goes, after the unfinished piece, and how many bytes fit there: at
    // least block_size - piece_limit + 1.
    char* room() noexcept { return block_ + held_; }
    std::size_t room_size() const noexcept { return block_size - held_; }

    // Writes one short-form line to `output` for each whole piece of the unfinished piece and
    // the `size` bytes just put at room(), and keeps the piece that they end in unfinished, if
    // any. Returns false if a write failed.
    bool convert(std::size_t size, output_buffer& output) noexcept;

    // As convert, for `size` bytes at `bytes` that stay where they are: the whole pieces among
    // them are converted in place, and only what an unfinished piece needs is copied into the
    // block. Returns false if a write failed.
    bool convert_bytes(const char* bytes, std::size_t size, output_buffer& output) noexcept;

    // Writes the line of the unfinished piece, if there is one, as the input's last piece, and
    // leaves the block empty for another input. Returns false if the write failed.
    bool finish(output_buffer& output) noexcept;

private:
    std::size_t held_ = 0;
    char block_[block_size + overrun];
};

// Writes one short-form line for each piece of `input`, until the input ends or a read or
// write fails, with `block` holding what has been read. Everything taken from `input` has been
// written out before each read, so a line typed at a terminal shows its result at once.
outcome run_filter_mode(byte_source& input, output_buffer& output, filter_input& block) noexcept;

}  // namespace reckon::cli
