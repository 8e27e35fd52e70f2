#include "filter_mode.hpp"

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "byte_order.hpp"
#include "count_text.hpp"
#include "line_forms.hpp"

namespace reckon::cli {
namespace {

// Input is read in blocks of this size, and pieces are found in place in the block.
constexpr std::size_t input_block_size = 64 * 1024;
static_assert(input_block_size > piece_limit, "an unfinished piece must leave room to read");

// The text of a piece that starts at `piece` and holds `size` bytes from which its line
// follows: its bytes from offset 13 to its end. A piece too short to reach past offset 13 has
// none, and reads as 0.
std::string_view count_text_of(const char* piece, std::size_t size) noexcept {
    if (size <= count_offset) {
        return {};
    }
    return {piece + count_offset, size - count_offset};
}

// The last piece converted and its line. A log holds the same minute for many lines in a row,
// and a piece's line is a function of its count text alone, so a piece with the same text as
// the last one has the same line, and that line is written again. The text is looked at in
// place, so the last piece is only known within one block of input, while its bytes stay put.
class last_piece {
public:
    // Whether `text` is the last piece's text, byte for byte. Compared eight bytes at a time,
    // the bytes past each text's end masked off: the 7 bytes after either text must be
    // readable, as they are in the input block.
    bool has_text(std::string_view text) const noexcept {
        if (text.size() != text_size_) {
            return false;
        }
        std::uint64_t difference = 0;
        std::size_t i = 0;
        for (; i + 8 <= text_size_; i += 8) {
            difference |= word_at(text.data() + i) ^ word_at(text_ + i);
        }
        if (i < text_size_) {
            difference |=
                (word_at(text.data() + i) ^ word_at(text_ + i)) & first_bytes(text_size_ - i);
        }
        return difference == 0;
    }

    // Writes the last piece's line at `out`, which has short_form_room, and returns its end.
    char* write_line(char* out) const noexcept {
        copy_line(out, line_);
        return out + line_size_;
    }

    void remember(std::string_view text, const char* line, const char* line_end) noexcept {
        text_ = text.data();
        text_size_ = text.size();
        line_size_ = static_cast<std::size_t>(line_end - line);
        copy_line(line_, line);
    }

private:
    static std::uint64_t word_at(const char* bytes) noexcept {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    // The bits of the first `count` bytes in memory of a word read by word_at, count in [1, 7].
    static std::uint64_t first_bytes(std::size_t count) noexcept {
        return little_endian(~(~std::uint64_t{0} << (8 * count)));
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

    // Larger than any piece's text, so that no text matches before the first piece.
    static constexpr std::size_t no_text = piece_limit + 1;

    const char* text_ = nullptr;
    std::size_t text_size_ = no_text;
    std::size_t line_size_ = 0;
    char line_[line_copy_size] = {};
};

// Converts the piece [piece, piece + size) and puts its line into `output`. Returns false if
// `output` could not make room.
bool convert_piece(const char* piece, std::size_t size, last_piece& last,
                   output_buffer& output) noexcept {
    char* const line = output.reserve(short_form_room);
    if (line == nullptr) {
        return false;
    }
    const std::string_view text = count_text_of(piece, size);
    if (last.has_text(text)) {  // same text as the last piece, same line
        output.commit(last.write_line(line));
        return true;
    }
    calendar_date date{};
    date.minutes = read_count(text);
    to_calendar(date);
    char* const line_end = write_short_form(line, date);
    last.remember(text, line, line_end);
    output.commit(line_end);
    return true;
}

// Line feeds are found mask_span bytes at a time, as a mask with bit i set where byte i is one.
// The end of each piece is then a few bit operations after the end of the one before, where a
// fresh search from each piece's start would make every later piece wait for it.
constexpr std::size_t mask_span = 64;

std::uint64_t line_feed_mask(const char* bytes) noexcept {
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i line_feed = _mm_set1_epi8('\n');
    for (std::size_t i = 0; i < mask_span; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const auto found = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_feed)));  // 16 bits
        mask |= std::uint64_t{found} << i;
    }
#else
    for (std::size_t i = 0; i < mask_span; ++i) {
        mask |= std::uint64_t{bytes[i] == '\n'} << i;
    }
#endif
    return mask;
}

// The line feeds of [first, last) in order. The mask_span bytes after `last` must be readable
// and hold no line feed.
class line_feed_scanner {
public:
    line_feed_scanner(const char* first, const char* last) noexcept
        : span_(first), last_(last), mask_(line_feed_mask(first)) {}

    // The next line feed, or nullptr when there is none left.
    const char* next() noexcept {
        while (mask_ == 0) {
            span_ += mask_span;
            if (span_ >= last_) {
                return nullptr;
            }
            mask_ = line_feed_mask(span_);
        }
        const char* const found = span_ + std::countr_zero(mask_);
        mask_ &= mask_ - 1;  // clears the lowest bit, the one just found
        return found;
    }

private:
    const char* span_;  // where the bytes of mask_ start
    const char* last_;
    std::uint64_t mask_;
};

// Converts every whole piece in [first, last): up to and including a line feed, or
// piece_limit bytes without one. Returns the start of the unfinished piece left at the end
// (`last` if none is), or nullptr if `output` failed. The mask_span bytes after `last` must be
// readable and hold no line feed. Flattened: the path of one count, where the filter spends its
// time, is compiled into this loop whole, so that its values stay in registers.
[[gnu::flatten]] const char* convert_whole_pieces(const char* first, const char* last,
                                                  output_buffer& output) noexcept {
    line_feed_scanner line_feeds(first, last);
    last_piece previous;
    for (;;) {
        const char* const line_feed = line_feeds.next();
        if (line_feed == nullptr) {
            for (; last - first >= static_cast<std::ptrdiff_t>(piece_limit); first += piece_limit) {
                if (!convert_piece(first, piece_limit, previous, output)) {
                    return nullptr;
                }
            }
            return first;
        }
        const char* const line_end = line_feed + 1;
        // A line longer than a piece is taken in pieces of piece_limit bytes.
        for (; line_end - first > static_cast<std::ptrdiff_t>(piece_limit); first += piece_limit) {
            if (!convert_piece(first, piece_limit, previous, output)) {
                return nullptr;
            }
        }
        if (!convert_piece(first, static_cast<std::size_t>(line_end - first), previous, output)) {
            return nullptr;
        }
        first = line_end;
    }
}

}  // namespace

outcome run_filter_mode(byte_source& input, output_buffer& output) noexcept {
    // The input, and room after it for the scan of its last mask_span bytes. Static, as the
    // output block is: together they would take more than a small stack limit allows.
    static char block[input_block_size + mask_span];
    std::size_t held = 0;  // bytes of an unfinished piece, kept at the start of the block
    for (;;) {
        // The read may wait for input: first let everything so far be seen.
        if (!output.flush()) {
            return output.write_failure();
        }
        const std::ptrdiff_t count = input.read(block + held, input_block_size - held);
        if (count <= 0) {
            const int read_error = count < 0 ? errno : 0;
            // What was taken before the end or the failure is a last piece like any other.
            last_piece none;
            if (held > 0 && !convert_piece(block, held, none, output)) {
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
        char* const end = block + held + count;
        std::memset(end, 0, mask_span);  // no line feed past the input
        const char* const unfinished = convert_whole_pieces(block, end, output);
        if (unfinished == nullptr) {
            return output.write_failure();
        }
        held = static_cast<std::size_t>(end - unfinished);
        std::memmove(block, unfinished, held);
    }
}

}  // namespace reckon::cli
