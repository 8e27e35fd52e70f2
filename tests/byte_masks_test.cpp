#include "byte_masks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace {

using reckon::cli::mask_span;
using span = std::array<char, mask_span>;

// The bytes at the edges of each question (a line feed and its neighbours, the digits' ends
// and the bytes beside them, each of those with its high bit set as well) and the bytes whose
// neighbours a carry or a borrow between bytes of a word would reach (0, 1, 0x7F, 0xFF).
constexpr unsigned char edge_bytes[] = {0x00, 0x01, 0x09, '\n', 0x0B, '-',  '/',  '0',
                                        '1',  '8',  '9',  ':',  0x7F, 0x80, 0x89, 0x8A,
                                        0x8B, 0xAD, 0xAF, 0xB0, 0xB9, 0xBA, 0xFE, 0xFF};

std::uint32_t first_line_feed(const span& bytes) {
    std::uint32_t i = 0;
    while (i < mask_span && bytes[i] != '\n') {
        ++i;
    }
    return i;
}

std::uint32_t first_non_digit(const span& bytes, std::uint32_t from) {
    std::uint32_t i = from;
    while (i < mask_span && bytes[i] >= '0' && bytes[i] <= '9') {
        ++i;
    }
    return i;
}

// Each question against its answer a byte at a time, for every byte value at every place of
// spans of edge bytes: so every pair of neighbours that could carry into each other meets, in
// both words of a span and across the two.
TEST(ByteMasks, AnswerAsBytesLookedAtOneByOne) {
    std::mt19937 random(27);
    for (int round = 0; round < 64; ++round) {
        span background;
        for (char& byte : background) {
            byte = static_cast<char>(edge_bytes[random() % sizeof edge_bytes]);
        }
        for (std::size_t place = 0; place < mask_span; ++place) {
            for (unsigned value = 0; value < 256; ++value) {
                span bytes = background;
                bytes[place] = static_cast<char>(value);
                const char* const at = bytes.data();
                ASSERT_EQ(reckon::cli::first_byte_equal_to(at, '\n'), first_line_feed(bytes));
                for (std::uint32_t from : {0U, 1U}) {
                    ASSERT_EQ(reckon::cli::first_non_digit(at, from), first_non_digit(bytes, from));
                }
                ASSERT_EQ(reckon::cli::any_of_first_bytes_equal_to<13>(at, '\n') != 0,
                          first_line_feed(bytes) < 13);
                for (std::size_t count = 0; count <= mask_span; ++count) {
                    const bool differs = place < count && bytes[place] != background[place];
                    ASSERT_EQ(
                        reckon::cli::bytes_differ(at, background.data(),
                                                  reckon::cli::select_first_bytes(count)) != 0,
                        differs)
                        << "count " << count;
                }
            }
        }
    }
}

}  // namespace
