#include "filter_mode.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "byte_masks.hpp"
#include "common_piece.hpp"
#include "count_text.hpp"
#include "line_forms.hpp"

namespace reckon::cli {
namespace {

// The text of a piece that starts at `piece` and holds `size` bytes from which its line
// follows: its bytes from offset 13 to its end. A piece too short to reach past offset 13 has
// none, and reads as 0.
std::string_view count_text_of(const char* piece, std::size_t size) noexcept {
    if (size <= count_offset) {
        return {};
    }
    return {piece + count_offset, size - count_offset};
}

// The path of one count, for every piece whatever way its count was read: a record of its own,
// cleared, its minutes set, converted, and its line written at `line`, which has
// short_form_room. Returns the line's end.
char* write_line_of_count(char* line, std::int32_t minutes) noexcept {
    calendar_date date{};
    date.minutes = minutes;
    to_calendar(date);
    return write_short_form(line, date);
}

// The last piece with a count text, and its line. A log holds the same minute for many lines
// in a row, and a piece's line is a function of its count text alone, so a piece with the same
// text as the last one has the same line, and that line is written again. The text is looked
// at in place, so the last piece is only known within one block of input, while its bytes stay
// put.
class last_piece {
public:
    // Whether the piece at `piece`, in [piece, last), is one of the last piece's size with its
    // text byte for byte. The size is assumed and then checked, so that where the next piece
    // starts does not wait on this piece's bytes.
    bool repeats_at(const char* piece, const char* last) const noexcept {
        return last - piece >= size_ && has_text_at(piece);
    }

    // Writes the last piece's line at `out` for the piece at `first`, which repeats the last
    // piece, and for each piece after it that does, at most `left` pieces in all; returns the
    // piece after them.
    const char* write_run(const char* first, const char* last, char*& out,
                          std::size_t& left) const noexcept {
        const char* const last_start = last - size_;  // where the last whole piece can start
        if (whole_spans_ != 0) [[unlikely]] {
            do {
                out = write_line(out);
                first += size_;
            } while (--left != 0 && first <= last_start && has_text_at(first));
            return first;
        }
        // A text of one span, as nearly every one is. The pieces after the first are checked
        // two at a time, with one branch for both tests of both and one test of the bounds:
        // a log took 5% to 10% less time so than one piece at a time. A pair that the run ends
        // in leaves its first piece to the single check after the loop.
        out = write_line(out);
        first += size_;
        --left;
        while (left >= 2 && first + size_ <= last_start &&
               (one_span_differences(first) | one_span_differences(first + size_)) == 0) {
            out = write_line(write_line(out));
            first += 2 * size_;
            left -= 2;
        }
        if (left != 0 && first <= last_start && one_span_differences(first) == 0) {
            out = write_line(out);
            first += size_;
            --left;
        }
        return first;
    }

    // Writes the last piece's line at `out`, which has short_form_room, and returns its end.
    // Only the 16-byte blocks that hold the line are copied: a run of repeats spends its time
    // on these stores. Every line takes more than one block, as its fields alone do
    // ("404/01/01 00:00 "), and the longest take three.
    char* write_line(char* out) const noexcept {
        static_assert(line_copy_size == 3 * 16);
        std::memcpy(out, line_, 16);
        std::memcpy(out + 16, line_ + 16, 16);
        if (line_size_ > 2 * 16) {
            std::memcpy(out + 2 * 16, line_ + 2 * 16, 16);
        }
        return out + line_size_;
    }

    // Keeps the piece [piece, piece + size) and its line, if it has a count text; a shorter
    // piece, which reads as 0, leaves the last one in place.
    void remember(const char* piece, std::size_t size, const char* line,
                  const char* line_end) noexcept {
        if (size <= count_offset) {
            return;
        }
        text_ = piece + count_offset;
        size_ = static_cast<std::ptrdiff_t>(size);
        const std::size_t text_size = size - count_offset;  // [1, 66]
        whole_spans_ = (text_size - 1) / mask_span * mask_span;
        last_span_ = select_first_bytes(text_size - whole_spans_);
        line_size_ = static_cast<std::size_t>(line_end - line);
        copy_line(line_, line);
    }

private:
    // Whether the piece at `piece`, which has the last piece's size in the block, has its
    // text. Compared mask_span bytes at a time: the mask_span - 1 bytes after either text
    // must be readable, as they are in the input block.
    bool has_text_at(const char* piece) const noexcept {
        if (line_feeds_before_text(piece) != 0) {
            return false;  // a short piece
        }
        const char* const text = piece + count_offset;
        // Nearly every count text fits one span: the loop over the spans before the last is
        // kept out of the way of the run's loop.
        if (whole_spans_ != 0) [[unlikely]] {
            for (std::size_t i = 0; i < whole_spans_; i += mask_span) {
                if (span_differences(text, i, select_first_bytes(mask_span)) != 0) {
                    return false;
                }
            }
        }
        return span_differences(text, whole_spans_, last_span_) == 0;
    }

    // For a text of one span: 0 if the piece at `piece`, which has the last piece's size in the
    // block, has its text; not 0 if a byte differs or the piece is a short one.
    any_bytes one_span_differences(const char* piece) const noexcept {
        return line_feeds_before_text(piece) |
               span_differences(piece + count_offset, 0, last_span_);
    }

    // Not 0 if one of the `selected` bytes of the span at offset `at` of the text at `text`
    // differs from the last piece's text.
    any_bytes span_differences(const char* text, std::size_t at,
                               span_selection selected) const noexcept {
        return bytes_differ(text + at, text_ + at, selected);
    }

    // The line is copied whole, in 16-byte blocks: a copy of an odd size compiles to a string
    // move that takes longer to start than the rest of the piece's work. The room of a line
    // holds the excess.
    static constexpr std::size_t line_copy_size = (short_form_size + 15) / 16 * 16;
    static_assert(line_copy_size <= short_form_room);

    static void copy_line(char* to, const char* from) noexcept {
        for (std::size_t i = 0; i < line_copy_size; i += 16) {
            std::memcpy(to + i, from + i, 16);
        }
    }

    // Larger than any block, so that no piece matches before the first one is kept.
    static constexpr std::ptrdiff_t no_piece = PTRDIFF_MAX;

    const char* text_ = nullptr;
    std::ptrdiff_t size_ = no_piece;
    std::size_t whole_spans_ = 0;  // the bytes of the text before its last span, of 1 to 16
    span_selection last_span_{};   // the text's bytes in that span
    std::size_t line_size_ = 0;
    char line_[line_copy_size] = {};
};

// Pieces are converted in groups, for each of which the output makes room once.
constexpr std::size_t group_size = 64;

// A log repeats each count text for many pieces in a row, a list of spread counts nearly
// never, and there the comparison with the last piece is work for nothing. So the pieces of
// the first group of each block are compared, and the rest only if at least probe_repeats of
// those were repeats.
constexpr std::size_t probe_repeats = 8;

// The bytes from a piece's start that piece_size reads: whole spans up to piece_limit.
constexpr std::size_t piece_reach = (piece_limit + mask_span - 1) / mask_span * mask_span;

// The size of the whole piece at `first`: up to and including its line feed, or piece_limit
// bytes without one; 0 if the piece is unfinished, ending at `last` without either. The
// piece_reach bytes at `first` must be readable and hold no line feed past `last`.
std::size_t piece_size(const char* first, const char* last) noexcept {
    for (std::size_t i = 0; i < piece_limit; i += mask_span) {
        const std::size_t line_feed = first_byte_equal_to(first + i, '\n');
        if (line_feed != mask_span) {
            return std::min(i + line_feed + 1, piece_limit);
        }
    }
    return last - first >= static_cast<std::ptrdiff_t>(piece_limit) ? piece_limit : 0;
}

static_assert(filter_input::overrun >= std::max({piece_reach, common_piece_reach, mask_span}),
              "the block holds what the readers of a piece read past the end of the input");

// Where a group of pieces ended: at the piece `next`, its lines at `out`, and whether that is
// where the block's whole pieces end, at `last` or at an unfinished piece.
struct group_end {
    const char* next;
    char* out;
    bool block_done;
};

// Reads the piece at `first` in [first, last) in full if it is not a common piece: its size by
// piece_size (0 if it is unfinished) and its count by read_count.
void read_uncommon_piece(common_piece& piece, const char* first, const char* last) noexcept {
    if (piece.size == 0) {
        piece.size = piece_size(first, last);
        if (piece.size != 0) {
            piece.minutes = read_count(count_text_of(first, piece.size));
        }
    }
}

// `minutes` as a value that the compiler takes to be made here, at the end of the reading ahead
// in the loop: the conversion of the count, and the loads of its tables, are then compiled
// after that reading, as they are written, and not moved above it, where every field of the
// record would live through the reading and be kept on the stack.
std::int32_t after_reading_ahead(std::int32_t minutes) noexcept {
#if defined(__GNUC__)
    asm volatile("" : "+r"(minutes));
#endif
    return minutes;
}

// Each converts up to group_size whole pieces from `first` on in [first, last), their lines
// written at `out`, which has room for group_size lines; one for each answer of the probe.

// A block whose pieces are not compared with the last one: nearly every piece has a count of
// its own. The next two pieces are read ahead: while one count is converted and its line
// written, the piece after it and the one after that are already found and their counts read,
// each as the common piece it most likely is. A piece's start waits on the line feed of the
// piece before it, and a count's line is a long chain of dependent steps; read in the order of
// the loop, the next piece would only be started once the processor had room for it behind
// that chain. A piece read ahead that turns out not to be common (size 0) is read again in
// full when its turn comes, and so is the piece after it, which was looked for at the wrong
// place. Every read ahead is of bytes in the block or its overrun: a common piece ends before
// `last`.
group_end convert_group_reading_ahead(const char* first, const char* last, char* out) noexcept {
    std::size_t left = group_size;
    // `piece` is the piece at `first`, and `next` the one after it once piece.size is known.
    common_piece piece = read_common_piece(first);
    common_piece next = read_common_piece(first + piece.size);
    while (left != 0 && first != last) {
        if (piece.size == 0) {
            read_uncommon_piece(piece, first, last);
            if (piece.size == 0) {
                return {first, out, true};  // unfinished
            }
            next = read_common_piece(first + piece.size);
        }
        const char* const next_start = first + piece.size;
        const common_piece after_next = read_common_piece(next_start + next.size);
        out = write_line_of_count(out, after_reading_ahead(piece.minutes));
        first = next_start;
        piece = next;
        next = after_next;
        --left;
    }
    return {first, out, left != 0};
}

// A block whose pieces are compared with the last one: a log's, whose minute lasts for dozens
// of pieces. A run of pieces with the last piece's text gets its line again, in a loop of its
// own; reading ahead would be work for nothing there, as the next piece is most likely a
// repeat.
group_end convert_group_comparing(const char* first, const char* last, char* out,
                                  last_piece& previous, std::size_t& repeats) noexcept {
    std::size_t left = group_size;
    while (left != 0 && first != last) {
        if (previous.repeats_at(first, last)) {
            const std::size_t left_before = left;
            first = previous.write_run(first, last, out, left);
            repeats += left_before - left;
            continue;
        }
        common_piece piece = read_common_piece(first);
        read_uncommon_piece(piece, first, last);
        if (piece.size == 0) {
            return {first, out, true};  // unfinished
        }
        char* const line_end = write_line_of_count(out, piece.minutes);
        previous.remember(first, piece.size, out, line_end);
        out = line_end;
        first += piece.size;
        --left;
    }
    return {first, out, left != 0};
}

// Converts every whole piece in [first, last): up to and including a line feed, or
// piece_limit bytes without one. Returns the start of the unfinished piece left at the end
// (`last` if none is), or nullptr if `output` failed. The filter_input::overrun bytes after `last`
// must be readable and hold no line feed; or `last` follows a line feed, and in_place_margin
// bytes after it are readable, whatever they hold (none of them is then taken). Flattened: the path
// of one count, where the filter spends its time, is compiled into this loop whole, so that its
// values stay in registers.
[[gnu::flatten]] const char* convert_whole_pieces(const char* first, const char* last,
                                                  output_buffer& output) noexcept {
    last_piece previous;
    std::size_t repeats = 0;
    bool comparing = true;
    for (std::size_t group = 0;; ++group) {
        char* const out = output.reserve(group_size * short_form_room);
        if (out == nullptr) {
            return nullptr;
        }
        const group_end end = comparing
                                  ? convert_group_comparing(first, last, out, previous, repeats)
                                  : convert_group_reading_ahead(first, last, out);
        output.commit(end.out);
        if (end.block_done) {
            return end.next;
        }
        first = end.next;
        if (group == 0) {
            comparing = repeats >= probe_repeats;
        }
    }
}

}  // namespace

bool filter_input::convert(std::size_t size, output_buffer& output) noexcept {
    char* const end = block_ + held_ + size;
    std::memset(end, 0, overrun);  // no line feed past the input
    const char* const unfinished = convert_whole_pieces(block_, end, output);
    if (unfinished == nullptr) {
        return false;
    }
    held_ = static_cast<std::size_t>(end - unfinished);
    std::memmove(block_, unfinished, held_);
    return true;
}

// Pieces of bytes that are not in the block are converted in place up to a line feed that
// has at least this many of their bytes after it: more than the readers of the pieces before it
// read past it (a piece's reach, from a start before the line feed; or two common pieces read
// ahead after it). What they read there is never taken for input, since a piece that starts
// before a line feed ends at it at the latest.
constexpr std::size_t in_place_margin = 2 * filter_input::overrun;
static_assert(in_place_margin >= std::max(piece_reach, 2 * common_piece_reach + 2));

bool filter_input::convert_bytes(const char* bytes, std::size_t size,
                                 output_buffer& output) noexcept {
    // No bytes may come as a null pointer, which no function of the C library may be given.
    if (size == 0) {
        return true;
    }
    // An unfinished piece is finished in the block, with the bytes that end it: up to its line
    // feed, or to piece_limit bytes in all.
    if (held_ != 0) {
        const std::size_t wanted = std::min(size, piece_limit - held_);
        const void* const line_feed = std::memchr(bytes, '\n', wanted);
        const std::size_t taken =
            line_feed != nullptr
                ? static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes) + 1
                : wanted;
        std::memcpy(room(), bytes, taken);
        if (!convert(taken, output)) {
            return false;
        }
        bytes += taken;
        size -= taken;
    }
    // Then the pieces start at `bytes`, and those up to the last line feed with the margin after
    // it are converted where they are.
    if (size > in_place_margin) {
        std::size_t end = size - in_place_margin;
        while (end != 0 && bytes[end - 1] != '\n') {
            --end;
        }
        if (end != 0) {
            if (convert_whole_pieces(bytes, bytes + end, output) == nullptr) {
                return false;
            }
            bytes += end;
            size -= end;
        }
    }
    // The rest goes through the block.
    while (size != 0) {
        const std::size_t taken = std::min(size, room_size());
        std::memcpy(room(), bytes, taken);
        if (!convert(taken, output)) {
            return false;
        }
        bytes += taken;
        size -= taken;
    }
    return true;
}

bool filter_input::finish(output_buffer& output) noexcept {
    if (held_ == 0) {
        return true;
    }
    char* const line = output.reserve(short_form_room);
    if (line == nullptr) {
        return false;
    }
    output.commit(write_line_of_count(line, read_count(count_text_of(block_, held_))));
    held_ = 0;
    return true;
}

outcome run_filter_mode(byte_source& input, output_buffer& output, filter_input& block) noexcept {
    for (;;) {
        // The read may wait for input: first let everything so far be seen.
        if (!output.flush()) {
            return output.write_failure();
        }
        const std::ptrdiff_t count = input.read(block.room(), block.room_size());
        if (count <= 0) {
            const int read_error = count < 0 ? errno : 0;
            // What was taken before the end or the failure is a last piece like any other.
            if (!block.finish(output) || !output.flush()) {
                return output.write_failure();
            }
            if (count < 0) {
                return {outcome::ending::read_failed, read_error};
            }
            return {};
        }
        if (!block.convert(static_cast<std::size_t>(count), output)) {
            return output.write_failure();
        }
    }
}

}  // namespace reckon::cli
