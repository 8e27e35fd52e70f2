// reckon against the reference filter, the program written the plain way with fgets, strtol and
// printf: on random input and random arguments, the same bytes out.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "random_texts.hpp"
#include "reckon_process.hpp"

namespace {

using namespace reckon::testing;

// The standard output of the program at `path`, run with `arguments` and `input`.
std::string output_of(const char* path, const std::vector<std::string>& arguments,
                      const std::string& input) {
    const descriptor in = file_holding(input);
    const descriptor out = file_holding("");
    const int status = wait_for(start_program(path, arguments, in.get(), out.get(), 2));
    EXPECT_EQ(status, 0) << path;
    return contents(out);
}

TEST(Differential, FilterModeMatchesTheReference) {
    std::mt19937 random(404);
    for (int round = 0; round < 50; ++round) {
        const std::string input = random_filter_input(random, 2000);
        ASSERT_EQ(output_of(RECKON_PATH, {}, input), output_of(REFERENCE_PATH, {}, input))
            << "round " << round;
    }
}

// The bytes that a platform's text streams may treat specially, in every position: carriage
// returns alone, before a line feed, at the end; Ctrl-Z at the start, inside a line, at the end.
TEST(Differential, FilterModeMatchesTheReferenceOnControlCharacters) {
    const std::string inputs[] = {
        "ABCDEFGHIJKL 583987\r\r\nABCDEFGHIJKL 518400\r",
        "ABCDEFGHIJKL\r\n583987\r\n\r\n\n\r",
        "\x1a"
        "ABCDEFGHIJKL 583987\n",
        "ABCDEFGHIJKL 583987\x1a\nABCDEFGHIJKL 518400\n",
        "ABCDEFGHIJKL 583987\r\n\x1a",
    };
    for (const std::string& input : inputs) {
        EXPECT_EQ(output_of(RECKON_PATH, {}, input), output_of(REFERENCE_PATH, {}, input))
            << '"' << input << '"';
    }
}

TEST(Differential, ArgumentModeMatchesTheReference) {
    std::mt19937 random(405);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> arguments;
        for (int i = 0; i < 200; ++i) {
            std::string text = random_count_text(random);
            text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());  // argv can't
            arguments.push_back(text);
        }
        ASSERT_EQ(output_of(RECKON_PATH, arguments, ""), output_of(REFERENCE_PATH, arguments, ""))
            << "round " << round;
    }
}

}  // namespace
