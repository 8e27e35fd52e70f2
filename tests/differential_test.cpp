// reckon against the reference filter, the program written the plain way with fgets, strtol and
// printf: on random input and random arguments, the same bytes out. And reckon on any CPU against
// the x86-64 program: the same bytes out on those inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// The inputs of the comparisons, the same on every platform: raw filter input, repeated texts
// and argument texts, each a set of runs.
std::vector<std::string> filter_inputs() {
    std::mt19937 random(404);
    std::vector<std::string> inputs;
    for (int round = 0; round < 50; ++round) {
        inputs.push_back(random_filter_input(random, 2000));
    }
    return inputs;
}

std::vector<std::string> repeated_text_inputs() {
    std::mt19937 random(406);
    std::vector<std::string> inputs;
    for (int round = 0; round < 20; ++round) {
        inputs.push_back(repeated_texts_input(random, 500));
    }
    return inputs;
}

std::vector<std::vector<std::string>> argument_lists() {
    std::mt19937 random(405);
    std::vector<std::vector<std::string>> lists;
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> arguments;
        for (int i = 0; i < 200; ++i) {
            std::string text = random_count_text(random);
            text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());  // argv can't
            arguments.push_back(text);
        }
        lists.push_back(arguments);
    }
    return lists;
}

// Each input through the filter of reckon and of the reference, which must give the same bytes.
void expect_filters_agree(const std::vector<std::string>& inputs) {
    for (std::size_t round = 0; round < inputs.size(); ++round) {
        ASSERT_EQ(output_of(RECKON_PATH, {}, inputs[round]),
                  output_of(REFERENCE_PATH, {}, inputs[round]))
            << "round " << round;
    }
}

TEST(Differential, FilterModeMatchesTheReference) { expect_filters_agree(filter_inputs()); }

TEST(Differential, RepeatedTextsMatchTheReference) { expect_filters_agree(repeated_text_inputs()); }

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
    const std::vector<std::vector<std::string>> lists = argument_lists();
    for (std::size_t round = 0; round < lists.size(); ++round) {
        ASSERT_EQ(output_of(RECKON_PATH, lists[round], ""),
                  output_of(REFERENCE_PATH, lists[round], ""))
            << "round " << round;
    }
}

// The reference shares the calendar with reckon, and both are built for the same CPU; what a
// CPU of its own could change (byte order, the width of size_t, the line feed search without
// SSE2, alignment) is held to the output of the x86-64 program, recorded here as a digest of
// each set. The x86-64 build runs this test too, so the figures stay its own.
TEST(Differential, EveryCpuGivesTheBytesOfTheX86_64Program) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows text streams give line ends and Ctrl-Z their own bytes";
#else
    // FNV-1a, 64 bits: enough to tell two outputs of some megabytes apart.
    const auto digest = [](const std::string& bytes, std::uint64_t hash) {
        for (const char c : bytes) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        }
        return hash;
    };
    constexpr std::uint64_t empty = 14695981039346656037u;
    std::uint64_t filter = empty;
    for (const std::string& input : filter_inputs()) {
        filter = digest(output_of(RECKON_PATH, {}, input), filter);
    }
    std::uint64_t repeated = empty;
    for (const std::string& input : repeated_text_inputs()) {
        repeated = digest(output_of(RECKON_PATH, {}, input), repeated);
    }
    std::uint64_t arguments = empty;
    for (const std::vector<std::string>& list : argument_lists()) {
        arguments = digest(output_of(RECKON_PATH, list, ""), arguments);
    }
    EXPECT_EQ(filter, 0xee11ea170390f2ebu) << "raw filter input";
    EXPECT_EQ(repeated, 0x447e44ee16f65653u) << "repeated texts";
    EXPECT_EQ(arguments, 0x35a331c1aaae5e95u) << "argument texts";
#endif
}

}  // namespace
