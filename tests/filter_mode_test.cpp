#include "filter_mode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <random>
#include <reckon/calendar.hpp>
#include <string>
#include <vector>

#include "log_converter.hpp"
#include "output.hpp"
#include "plain_models.hpp"
#include "random_texts.hpp"
#include "streams.hpp"

namespace {

using namespace std::string_literals;
using reckon::cli::outcome;

// Hands out its text in reads of the given sizes, repeating the last size; then the end of
// input, or a read failure with `fail_with` if that is set.
class text_source final : public reckon::cli::byte_source {
public:
    text_source(std::string text, std::vector<std::size_t> sizes, int fail_with = 0)
        : text_(std::move(text)), sizes_(std::move(sizes)), fail_with_(fail_with) {}

    std::ptrdiff_t read(char* into, std::size_t capacity) noexcept override {
        ++reads;
        if (on_read) {
            on_read();
        }
        if (offset_ == text_.size()) {
            if (fail_with_ != 0) {
                errno = fail_with_;
                return -1;
            }
            return 0;
        }
        const std::size_t size = sizes_[std::min(reads - 1, sizes_.size() - 1)];
        const std::size_t count = std::min({size, capacity, text_.size() - offset_});
        text_.copy(into, count, offset_);
        offset_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }

    std::size_t reads = 0;
    std::function<void()> on_read;

private:
    std::string text_;
    std::vector<std::size_t> sizes_;
    int fail_with_;
    std::size_t offset_ = 0;
};

// Keeps what is written; fails every write with `fail_with` if that is set.
class text_sink final : public reckon::cli::byte_sink {
public:
    explicit text_sink(int fail_with = 0) : fail_with_(fail_with) {}
    int write(const char* bytes, std::size_t size) noexcept override {
        ++writes;
        if (fail_with_ == 0) {
            text.append(bytes, size);
        }
        return fail_with_;
    }
    std::string text;
    std::size_t writes = 0;

private:
    int fail_with_;
};

struct filter_run {
    outcome result;
    std::string output;
};

filter_run run_filter(const std::string& input, std::vector<std::size_t> read_sizes = {1 << 20}) {
    text_source source(input, std::move(read_sizes));
    text_sink sink;
    reckon::cli::output_buffer output(sink);
    reckon::cli::filter_input block;
    const outcome result = reckon::cli::run_filter_mode(source, output, block);
    return {result, sink.text};
}

const std::string line_583987 = "405/02/16 13:07 Siveth\n";
const std::string line_zero = "404/01/01 00:00 Voreth\n";

TEST(FilterMode, ConvertsEachLine) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"ABCDEFGHIJKL 583987\n", line_583987},
        {"ABCDEFGHIJKL 518400\n", "405/01/01 00:00 Brameth\n"},
        {"123456789012345\n", "404/01/01 00:45 Voreth\n"},
        {"ABCDEFGHIJKL 1036799\n", "405/12/30 23:59 Voreth\n"},
        {"ABCDEFGHIJKL 2147483647\n", "4546/07/09 02:07 Quoneth\n"},
        {"xxxxxxxxxxxx 583987\n", line_583987},  // the first 13 characters never matter
        {"ABCDEFGHIJKL 583987", line_583987},    // no line feed at the end
        {"ABCDEFGHIJKL 583987\r\n", line_583987},
        {"ABCDEFGHIJKL\n", line_zero},   // 12 characters and a line feed
        {"ABCDEFGHIJKLM\n", line_zero},  // 13 characters
        {"ABCDEFGHIJKLM", line_zero},
        {"ABCDEFGHIJKL 583987\nhi\n", line_583987 + line_zero},  // nothing of an earlier line
        {"\n\n", line_zero + line_zero},
        {"ABCDEFGHIJKL \0"
         "583987\n"s,
         line_zero},  // a zero byte ends the count text
        {"ABCDEFGHIJKL 58\0"
         "3987\n"s,
         "404/01/01 00:58 Voreth\n"},
        {"\0\0\0\0\0\0\0\0\0\0\0\0\0"
         "583987\n"s,
         line_583987},
        {"ABCDEFGHIJKL \t 0x8e933 rest\n", line_583987},
        {"ABCDEFGHIJKL 02164463\n", line_583987},
        // A count ends at the bytes just above '9' and just below '0'.
        {"ABCDEFGHIJKL 58:", "404/01/01 00:58 Voreth\n"},
        {"ABCDEFGHIJKL 58:\n", "404/01/01 00:58 Voreth\n"},
        {"ABCDEFGHIJKL 58/\n", "404/01/01 00:58 Voreth\n"},
        {"ABCDEFGHIJKL 583987:1\n", line_583987},
        {"ABCDEFGHIJKL 583987/1\n", line_583987},
        {"ABCDEFGHIJKL 12345678:9\n", "427/10/24 09:18 Noleth\n"},
        // Saturated past 20 digits, where a 64-bit accumulator would have wrapped to 7.
        {"ABCDEFGHIJKL 184467440737095516167\n", "4546/07/09 02:07 Quoneth\n"},
        {"ABCDEFGHIJKL -184467440737095516167\n", "-3738/01/-7 -2:-8 Kaleth\n"},
    };
    for (const auto& c : cases) {
        const filter_run run = run_filter(c.input);
        EXPECT_EQ(run.output, c.expected) << '"' << c.input << '"';
        EXPECT_EQ(run.result.how, outcome::ending::done);
    }
}

// A line longer than 79 characters is taken in pieces of 79, each with its own count text.
TEST(FilterMode, SplitsLongLinesIntoPiecesOf79) {
    const std::string piece = "ABCDEFGHIJKL 583987" + std::string(60, ' ');  // 79 characters
    ASSERT_EQ(piece.size(), 79U);
    EXPECT_EQ(run_filter(piece + "\n").output, line_583987 + line_zero);  // the line feed alone
    EXPECT_EQ(run_filter(piece).output, line_583987);
    const std::string ninety = piece + "0123456789A";  // leaves 11 characters and a line feed
    EXPECT_EQ(run_filter(ninety + "\n").output, line_583987 + line_zero);
    EXPECT_EQ(run_filter(ninety + "B\n").output, line_583987 + line_zero);   // 12 and a line feed
    EXPECT_EQ(run_filter(ninety + "BC\n").output, line_583987 + line_zero);  // 13 and a line feed
    EXPECT_EQ(run_filter(ninety + "BC45\n").output, line_583987 + "404/01/01 00:45 Voreth\n");
    // The count text of a piece ends with the piece, even amid digits.
    const std::string digits = "ABCDEFGHIJKL " + std::string(66, '1') + "ABCDEFGHIJKLM583987\n";
    EXPECT_EQ(run_filter(digits).output, "4546/07/09 02:07 Quoneth\n" + line_583987);
}

// However the input arrives, one byte at a time or in blocks of any size, the pieces and lines
// are those of the plain fgets filter.
TEST(FilterMode, MatchesTheStdioFilterWhateverTheReadSizes) {
    std::mt19937 random(1);
    for (int round = 0; round < 40; ++round) {
        const std::string input = reckon::testing::random_filter_input(random, 300);
        const std::string expected = reckon::plain::filter(input);
        for (const std::vector<std::size_t>& sizes :
             {std::vector<std::size_t>{1}, {7}, {78, 79, 80}, {4096}, {65536}, {1 << 20}}) {
            ASSERT_EQ(run_filter(input, sizes).output, expected) << "round " << round;
        }
    }
}

// A piece whose count text is the same as the last piece's gets the last line again. Lines
// drawn from a few that share their count texts, or nearly: other first 13 characters, one
// byte more or less, no line feed, a last byte that differs where no line feed ends the piece,
// short pieces that read as 0, a short piece whose bytes would give the last piece's text at
// its size, and long lines whose pieces repeat; each drawn for a run of a few pieces, or now
// and then for a run longer than the filter's groups; cut into reads of every size, so that a
// piece and the one before it fall into different reads and blocks.
TEST(FilterMode, RepeatedCountTextsKeepEveryPieceExact) {
    const std::string long_piece = "ABCDEFGHIJKL 583987" + std::string(60, ' ');  // 79 bytes
    // 79 bytes with no line feed, whose texts differ in their last byte only, and a piece of
    // that size that ends in its line feed.
    const std::string long_count = "ABCDEFGHIJKL" + std::string(60, ' ') + "583987";
    const std::string lines[] = {
        long_count + "0",
        long_count + "1",
        long_count + "\n",
        "ABCDEFGHIJKL 583987\n",
        "xxxxxxxxxxxx 583987\n",
        "\nBCDEFGHIJKL 583987\n",  // "\n", then a piece of its own
        "ABCDEFGHIJKL 583987",
        "ABCDEFGHIJKL 583987 \n",
        "ABCDEFGHIJKL 5839870\n",
        "ABCDEFGHIJKL 58398\n",
        "ABCDEFGHIJKL 5839871\n",   // differs from 5839870 in the text's eighth byte
        "ABCDEFGHIJKL 58398700\n",  // and these two in its ninth
        "ABCDEFGHIJKL 58398701\n",
        "ABCDEFGHIJKL -583987\n",
        "ABCDEFGHIJKL 583988\n",
        "\n",
        "ABCDEFGHIJKLM\n",
        "ABCDEFGHIJKL 0\n",
        long_piece + long_piece + "\n",
        long_piece + "ABCDEFGHIJKL 583987\n",
        std::string(79, '7') + std::string(79, '7') + "77\n",
    };
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        std::string input;
        while (input.size() < 3 * 65536) {
            const std::string& line = lines[random() % std::size(lines)];
            for (auto repeat = random() % 8 == 0 ? random() % 150 : random() % 6; repeat-- > 0;) {
                input += line;
            }
        }
        const std::string expected = reckon::plain::filter(input);
        for (const std::vector<std::size_t>& sizes :
             {std::vector<std::size_t>{1}, {13}, {78, 79, 80}, {4096}, {65536}, {1 << 20}}) {
            ASSERT_EQ(run_filter(input, sizes).output, expected) << "round " << round;
        }
    }
}

// A piece of 79 bytes with no line feed whose last byte is a zero byte, repeated, and then
// once more cut short at the end of a read, where the zero bytes put after the input would
// complete it: the piece that the next read finishes has a count text of its own.
TEST(FilterMode, TheBytesAfterTheInputNeverCompleteARepeat) {
    const std::string text = "ABCDEFGHIJKL" + std::string(60, ' ') + "583987";  // 78 bytes
    const std::string piece = text + '\0';
    std::string input;
    for (int i = 0; i < 20; ++i) {
        input += piece;
    }
    const std::size_t first_read = input.size() + text.size();
    input += text + "1\n";
    std::string expected;
    for (int i = 0; i < 20; ++i) {
        expected += line_583987;
    }
    expected += "415/04/06 11:11 Quoneth\n" + line_zero;  // 5839871, then the line feed alone
    ASSERT_EQ(reckon::plain::filter(input), expected);
    EXPECT_EQ(run_filter(input, {first_read, 1 << 20}).output, expected);
}

// Before each read that may wait, the lines of every piece taken so far are out.
TEST(FilterMode, WritesEverythingBeforeEachRead) {
    const std::string input = "ABCDEFGHIJKL 583987\nABCDEFGHIJKL 583987\nABCDE";
    text_source source(input, {20});
    text_sink sink;
    reckon::cli::output_buffer output(sink);
    std::vector<std::string> seen;
    source.on_read = [&] { seen.push_back(sink.text); };
    reckon::cli::filter_input block;
    reckon::cli::run_filter_mode(source, output, block);
    const std::vector<std::string> expected = {"", line_583987, line_583987 + line_583987,
                                               line_583987 + line_583987};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sink.text, line_583987 + line_583987 + line_zero);
}

// Input that arrives in large blocks goes out in large blocks, not a write per line.
TEST(FilterMode, WritesLargeBlocksForLargeReads) {
    std::string input;
    for (int i = 0; i < 100000; ++i) {
        input += "ABCDEFGHIJKL 583987\n";
    }
    text_source source(input, {1 << 20});
    text_sink sink;
    reckon::cli::output_buffer output(sink);
    reckon::cli::filter_input block;
    reckon::cli::run_filter_mode(source, output, block);
    EXPECT_EQ(sink.text.size(), 100000 * line_583987.size());
    EXPECT_LE(sink.writes, sink.text.size() / (reckon::cli::output_buffer::capacity / 2) + 1);
}

TEST(FilterMode, AfterAFailedWriteReadsNoMore) {
    text_source source(std::string(1 << 20, '\n'), {4096});
    text_sink sink(ENOSPC);
    reckon::cli::output_buffer output(sink);
    reckon::cli::filter_input block;
    const outcome result = reckon::cli::run_filter_mode(source, output, block);
    EXPECT_EQ(result.how, outcome::ending::write_failed);
    EXPECT_EQ(result.error_number, ENOSPC);
    EXPECT_EQ(sink.writes, 1U);
    EXPECT_EQ(source.reads, 1U);
}

// A failed read ends the input, but only after the lines of all that was read, the unfinished
// last piece included, are written.
TEST(FilterMode, AFailedReadWritesWhatCameBeforeIt) {
    text_source source("ABCDEFGHIJKL 583987\nABCDEFGHIJKL 583987", {4096}, EIO);
    text_sink sink;
    reckon::cli::output_buffer output(sink);
    reckon::cli::filter_input block;
    const outcome result = reckon::cli::run_filter_mode(source, output, block);
    EXPECT_EQ(result.how, outcome::ending::read_failed);
    EXPECT_EQ(result.error_number, EIO);
    EXPECT_EQ(sink.text, line_583987 + line_583987);
}

}  // namespace

namespace {

// Feeds `input` to a converter in chunks of the sizes given, repeating the last; returns what it
// wrote, finished.
std::string converted_in_chunks(const std::string& input, std::vector<std::size_t> sizes) {
    text_sink sink;
    reckon::cli::log_converter converter(sink);
    for (std::size_t at = 0, step = 0; at < input.size(); ++step) {
        const std::size_t size =
            std::min(sizes[std::min(step, sizes.size() - 1)], input.size() - at);
        EXPECT_EQ(converter.feed(input.data() + at, size), 0);
        at += size;
    }
    EXPECT_EQ(converter.finish(), 0);
    return sink.text;
}

// A log's lines depend on none of the places where it is cut: fed in chunks of any size, past
// the end of a block too, it gives the filter's bytes.
TEST(LogConverter, GivesTheFiltersBytesWhateverTheChunks) {
    std::mt19937 random(29);
    std::string input = reckon::testing::random_filter_input(random, 1500) +
                        reckon::testing::repeated_texts_input(random, 60);
    while (input.size() <= reckon::cli::filter_input::block_size) {
        input += "ABCDEFGHIJKL " + std::to_string(random()) + std::string(random() % 90, 'x') +
                 (random() % 5 == 0 ? "\r\n" : "\n");
    }
    input += "ABCDEFGHIJKL 583987";  // no line feed at the end
    std::vector<std::size_t> random_sizes(4000);
    for (std::size_t& size : random_sizes) {
        size = 1 + random() % 700;
    }
    const std::string expected = reckon::plain::filter(input);
    for (const auto& sizes : std::vector<std::vector<std::size_t>>{
             {1}, {7}, {79}, {80}, {161}, {200}, {4096}, {1 << 20}, random_sizes}) {
        EXPECT_EQ(converted_in_chunks(input, sizes), expected) << "chunks of " << sizes[0];
    }
}

// After finish, the converter takes a new log, and writes nothing of the last one again.
TEST(LogConverter, TakesANewLogAfterFinishing) {
    text_sink sink;
    reckon::cli::log_converter converter(sink);
    EXPECT_EQ(converter.finish(), 0);  // an empty log has no line
    EXPECT_EQ(converter.feed("ABCDEFGHIJKL 5839", 17), 0);
    EXPECT_EQ(converter.feed(nullptr, 0), 0);  // no bytes, beside an unfinished piece
    EXPECT_EQ(sink.text, "");                  // unfinished
    EXPECT_EQ(converter.finish(), 0);
    EXPECT_EQ(converter.feed("ABCDEFGHIJKL 583987\n", 20), 0);
    EXPECT_EQ(converter.finish(), 0);
    EXPECT_EQ(sink.text, "404/01/05 01:19 Pileth\n" + line_583987);
}

// A failed write ends the log: its value comes back from that call and every later one, which
// write nothing more.
TEST(LogConverter, AFailedWriteEndsTheLog) {
    text_sink sink(ENOSPC);
    reckon::cli::log_converter converter(sink);
    EXPECT_EQ(converter.feed("ABCDEFGHIJKL 583987\n", 20), ENOSPC);
    EXPECT_EQ(converter.feed("ABCDEFGHIJKL 583987\n", 20), ENOSPC);
    EXPECT_EQ(converter.finish(), ENOSPC);
    EXPECT_EQ(sink.writes, 1U);
}

}  // namespace
