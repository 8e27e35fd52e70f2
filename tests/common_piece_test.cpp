#include "common_piece.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "count_text.hpp"

namespace {

// The common piece's reader at the edges of its shape: each piece it takes has the size and
// the count that the general reader gives its text, saturated alike at and past the 32-bit
// limits; each piece of another shape it leaves to the general reader. Digits follow each
// piece, as the next line's would, within the bytes the reader may look at.
TEST(CommonPiece, ReadsAsTheGeneralReaderOrLeavesThePiece) {
    const std::string prefix = "ABCDEFGHIJKL ";
    const struct {
        std::string head;  // the piece's first 13 bytes
        std::string text;  // its count text, its line feed included
        bool taken;
    } cases[] = {
        {prefix, "0\n", true},
        {prefix, "-0\n", true},
        {prefix, "7\n", true},
        {prefix, "-7\n", true},
        {prefix, "583987\n", true},
        {prefix, "-583987\n", true},
        {prefix, "999999999\n", true},
        {prefix, "1000000000\n", true},
        {prefix, "2147483647\n", true},
        {prefix, "2147483648\n", true},
        {prefix, "-2147483648\n", true},
        {prefix, "-2147483649\n", true},
        {prefix, "4294967296\n", true},
        {prefix, "9999999999\n", true},
        {prefix, "-9999999999\n", true},
        {std::string(13, '\n'), "583987\n", false},
        {"ABCDEFGHIJKL\n", "583987\n", false},  // a line feed at byte 12: a piece of 13 bytes
        {"ABCDEFGHIJK\n ", "583987\n", false},
        {prefix, "\n", false},  // no digit
        {prefix, "-\n", false},
        {prefix, "10000000000\n", false},  // more digits than a count needs
        {prefix, "-10000000000\n", false},
        {prefix, "00\n", false},  // octal
        {prefix, "0583987\n", false},
        {prefix, "-0583987\n", false},
        {prefix, "0x8e933\n", false},
        {prefix, "+583987\n", false},
        {prefix, " 583987\n", false},
        {prefix, "--583987\n", false},
        {prefix, "583987\r\n", false},
        {prefix, "583987 \n", false},
        {prefix, "5839a87\n", false},
        {prefix, "58:\n", false},  // the bytes just above '9' and below '0' are no digits
        {prefix, "58/\n", false},
        {prefix, ":58\n", false},
        {prefix, "/58\n", false},
        {prefix, "58398:7\n", false},
        {prefix, "-583/87\n", false},
        {prefix, "123456789:\n", false},
        {prefix,
         "5839\xB7"
         "7\n",
         false},                        // a digit's byte with its high bit set
        {prefix, "583987\x8A", false},  // and a line feed's
        {"ABCDEFGHIJK\x8A ", "583987\n", true},
        {prefix, "583987", false},  // no line feed among the bytes looked at
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.head.size(), reckon::cli::count_offset);
        const std::string bytes =
            c.head + c.text + std::string(reckon::cli::common_piece_reach, '7');
        const reckon::cli::common_piece piece = reckon::cli::read_common_piece(bytes.data());
        if (!c.taken) {
            EXPECT_EQ(piece.size, 0U) << '"' << c.text << '"';
            continue;
        }
        EXPECT_EQ(piece.size, c.head.size() + c.text.size()) << '"' << c.text << '"';
        EXPECT_EQ(piece.minutes, reckon::cli::read_count(c.text)) << '"' << c.text << '"';
    }
}

// Counts of every length and sign, each followed by bytes of a next line that may be digits:
// what follows a piece's line feed never changes its count.
TEST(CommonPiece, ReadsEveryLengthAsTheGeneralReader) {
    std::mt19937 random(5);
    static const char next_line_bytes[] = "0123456789:. -\n";
    for (int round = 0; round < 20000; ++round) {
        std::string text = random() % 2 == 0 ? "-" : "";
        const std::size_t digits = 1 + random() % reckon::cli::common_digit_limit;
        text += static_cast<char>('1' + random() % 9);
        while (text.size() < digits + (text[0] == '-' ? 1 : 0)) {
            text += static_cast<char>('0' + random() % 10);
        }
        text += '\n';
        std::string bytes = "00:00:00.000 " + text;
        while (bytes.size() < 2 * reckon::cli::common_piece_reach) {
            bytes += next_line_bytes[random() % (sizeof next_line_bytes - 1)];
        }
        const reckon::cli::common_piece piece = reckon::cli::read_common_piece(bytes.data());
        ASSERT_EQ(piece.size, reckon::cli::count_offset + text.size()) << text;
        ASSERT_EQ(piece.minutes, reckon::cli::read_count(text)) << text;
    }
}

}  // namespace
