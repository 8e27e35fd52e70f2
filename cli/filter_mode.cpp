#include "filter_mode.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "count_text.hpp"
#include "line_forms.hpp"

namespace reckon::cli {
namespace {

// Input is read in blocks of this size, and pieces are found in place in the block.
constexpr std::size_t input_block_size = 64 * 1024;
static_assert(input_block_size > piece_limit, "an unfinished piece must leave room to read");

// The count of a piece that starts at `piece` and holds `size` bytes. A piece too short to
// reach past offset 13 has no count text and reads as 0, as does one that ends right there.
std::int32_t piece_count(const char* piece, std::size_t size) noexcept {
    if (size <= count_offset) {
        return 0;
    }
    return read_count(std::string_view(piece + count_offset, size - count_offset));
}

// Converts the piece [piece, piece + size) and puts its line into `output`. Returns false if
// `output` could not make room.
bool convert_piece(const char* piece, std::size_t size, output_buffer& output) noexcept {
    char* const line = output.reserve(short_form_room);
    if (line == nullptr) {
        return false;
    }
    calendar_date date{};
    date.minutes = piece_count(piece, size);
    to_calendar(date);
    output.commit(write_short_form(line, date));
    return true;
}

// Converts every whole piece in [first, last): up to and including a line feed, or
// piece_limit bytes without one. Returns the start of the unfinished piece left at the end
// (`last` if none is), or nullptr if `output` failed.
const char* convert_whole_pieces(const char* first, const char* last,
                                 output_buffer& output) noexcept {
    for (;;) {
        const auto available = static_cast<std::size_t>(last - first);
        const std::size_t searched = std::min(available, piece_limit);
        const auto* line_feed = static_cast<const char*>(std::memchr(first, '\n', searched));
        std::size_t size = 0;
        if (line_feed != nullptr) {
            size = static_cast<std::size_t>(line_feed - first) + 1;
        } else if (available >= piece_limit) {
            size = piece_limit;
        } else {
            return first;
        }
        if (!convert_piece(first, size, output)) {
            return nullptr;
        }
        first += size;
    }
}

}  // namespace

outcome run_filter_mode(byte_source& input, output_buffer& output) noexcept {
    char block[input_block_size];
    std::size_t held = 0;  // bytes of an unfinished piece, kept at the start of the block
    for (;;) {
        // The read may wait for input: first let everything so far be seen.
        if (!output.flush()) {
            return output.write_failure();
        }
        const ssize_t count = input.read(block + held, sizeof block - held);
        if (count <= 0) {
            const int read_error = count < 0 ? errno : 0;
            // What was taken before the end or the failure is a last piece like any other.
            if (held > 0 && !convert_piece(block, held, output)) {
                return output.write_failure();
            }
            if (!output.flush()) {
                return output.write_failure();
            }
            if (count < 0) {
                return {outcome::ending::read_failed, read_error};
            }
            return {};
        }
        const char* const end = block + held + count;
        const char* const unfinished = convert_whole_pieces(block, end, output);
        if (unfinished == nullptr) {
            return output.write_failure();
        }
        held = static_cast<std::size_t>(end - unfinished);
        std::memmove(block, unfinished, held);
    }
}

}  // namespace reckon::cli
