// Runs the built reckon as a user would: its arguments, standard input, standard output,
// standard error and exit status.

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#endif

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "reckon_process.hpp"

namespace {

using namespace std::string_literals;
using namespace reckon::testing;

struct run_result {
    std::string out;
    std::string err;
    int status;
};

run_result run(const std::vector<std::string>& arguments, const std::string& input = "") {
    const descriptor in = file_holding(input);
    const descriptor out = file_holding("");
    const descriptor err = file_holding("");
    const int status = wait_for(start_reckon(arguments, in.get(), out.get(), err.get()));
    return {contents(out), contents(err), status};
}

// reckon's standard error and exit status with standard output on a descriptor of the test's.
run_result run_writing_to(int out, const std::vector<std::string>& arguments,
                          const std::string& input = "", bool ignore_sigpipe = false) {
    const descriptor in = file_holding(input);
    const descriptor err = file_holding("");
    const int status = wait_for(start_reckon(arguments, in.get(), out, err.get(), ignore_sigpipe));
    return {"", contents(err), status};
}

// reckon's output, standard error and exit status with standard input on a descriptor of the
// test's.
run_result run_reading_from(int in) {
    const descriptor out = file_holding("");
    const descriptor err = file_holding("");
    const int status = wait_for(start_reckon({}, in, out.get(), err.get()));
    return {contents(out), contents(err), status};
}

TEST(ArgumentMode, PrintsOneLongLinePerArgument) {
    const struct {
        const char* argument;
        const char* line;
    } cases[] = {
        {"583987", "13:07 Siveth, 16 of Wolf's Eye, 405.\n"},
        {"518400", "00:00 Brameth, 1 of Amber Candle, 405.\n"},
        {"0x7E900", "00:00 Brameth, 1 of Amber Candle, 405.\n"},
        {"01764400", "00:00 Brameth, 1 of Amber Candle, 405.\n"},
        {"+518400", "00:00 Brameth, 1 of Amber Candle, 405.\n"},
        {"518400xyz", "00:00 Brameth, 1 of Amber Candle, 405.\n"},
        {"1036800", "00:00 Quoneth, 1 of Amber Candle, 406.\n"},
        {"-99999999999", "-2:-8 Kaleth, -7 of Amber Candle, -3738.\n"},
        {"0999", "00:00 Voreth, 1 of Amber Candle, 404.\n"},
        {"abc", "00:00 Voreth, 1 of Amber Candle, 404.\n"},
        {"-0", "00:00 Voreth, 1 of Amber Candle, 404.\n"},
        {"", "00:00 Voreth, 1 of Amber Candle, 404.\n"},
        {"99999999999", "02:07 Quoneth, 9 of Gold Harvest, 4546.\n"},
        {"184467440737095516167", "02:07 Quoneth, 9 of Gold Harvest, 4546.\n"},  // 7 modulo 2^64
        {"-184467440737095516167", "-2:-8 Kaleth, -7 of Amber Candle, -3738.\n"},
    };
    for (const auto& c : cases) {
        const run_result result = run({c.argument});
        EXPECT_EQ(result.out, platform_text(c.line)) << c.argument;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(ArgumentMode, KeepsTheOrderOfTheArgumentsAndIgnoresStandardInput) {
    const run_result result = run({"1036800", "583987", "0"}, "ABCDEFGHIJKL 518400\n");
    EXPECT_EQ(result.out, platform_text("00:00 Quoneth, 1 of Amber Candle, 406.\n"
                                        "13:07 Siveth, 16 of Wolf's Eye, 405.\n"
                                        "00:00 Voreth, 1 of Amber Candle, 404.\n"));
    EXPECT_EQ(result.status, 0);
}

TEST(ArgumentMode, ManyArgumentsAllGetTheirLine) {
#if defined(_WIN32)
    constexpr int count = 2500;  // as many as a command line of 32767 characters holds
#else
    constexpr int count = 20000;
#endif
    std::vector<std::string> arguments;
    std::string expected;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(i % 2 == 0 ? "583987" : "1036800");
        expected += i % 2 == 0 ? "13:07 Siveth, 16 of Wolf's Eye, 405.\n"
                               : "00:00 Quoneth, 1 of Amber Candle, 406.\n";
    }
    const run_result result = run(arguments);
    EXPECT_EQ(result.out, platform_text(expected));
    EXPECT_EQ(result.status, 0);
}

TEST(FilterMode, PrintsOneShortLinePerPiece) {
    const std::string piece_79 = "ABCDEFGHIJKL 583987" + std::string(60, ' ');
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        {"", ""},
        {"ABCDEFGHIJKL 583987\nABCDEFGHIJKL 518400\n123456789012345\n",
         "405/02/16 13:07 Siveth\n405/01/01 00:00 Brameth\n404/01/01 00:45 Voreth\n"},
        {"ABCDEFGHIJKL 2147483647", "4546/07/09 02:07 Quoneth\n"},
        {"ABCDEFGHIJKL\nABCDEFGHIJKLM\nABCDEFGHIJKLM",
         "404/01/01 00:00 Voreth\n404/01/01 00:00 Voreth\n404/01/01 00:00 Voreth\n"},
        {piece_79 + "\n", "405/02/16 13:07 Siveth\n404/01/01 00:00 Voreth\n"},
        {piece_79 + "0123456789A\n", "405/02/16 13:07 Siveth\n404/01/01 00:00 Voreth\n"},
        {piece_79 + "0123456789ABC583987\n", "405/02/16 13:07 Siveth\n405/02/16 13:07 Siveth\n"},
        {"ABCDEFGHIJKL \0"
         "583987\nABCDEFGHIJKL 583987\r\n"s,
         "404/01/01 00:00 Voreth\n405/02/16 13:07 Siveth\n"},
    };
    for (const auto& c : cases) {
        const run_result result = run({}, c.input);
        EXPECT_EQ(result.out, platform_text(c.output)) << '"' << c.input << '"';
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

// Both modes keep their blocks off the stack, and run where the stack limit is far below them.
TEST(SmallStack, BothModesRunUnderA24KiBStackLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "a Windows program's stack size is set when it is linked, not by its parent";
#else
    if (!what_runs_reckon().empty()) {
        GTEST_SKIP() << what_runs_reckon() << ", whose own stack the limit would bound";
    }
    start_options small_stack;
    small_stack.stack_limit = 24 * 1024;
    const auto run_small = [&](const std::vector<std::string>& arguments,
                               const std::string& input) {
        const descriptor in = file_holding(input);
        const descriptor out = file_holding("");
        const descriptor err = file_holding("");
        const int status =
            wait_for(start_reckon(arguments, in.get(), out.get(), err.get(), small_stack));
        return run_result{contents(out), contents(err), status};
    };
    const run_result arguments = run_small({"583987", "5"}, "");
    EXPECT_EQ(arguments.out,
              "13:07 Siveth, 16 of Wolf's Eye, 405.\n00:05 Voreth, 1 of Amber Candle, 404.\n");
    EXPECT_EQ(arguments.err, "");
    EXPECT_EQ(arguments.status, 0);
    const run_result filter = run_small({}, "ABCDEFGHIJKL 583987\nABCDEFGHIJKL 5");
    EXPECT_EQ(filter.out, "405/02/16 13:07 Siveth\n404/01/01 00:05 Voreth\n");
    EXPECT_EQ(filter.err, "");
    EXPECT_EQ(filter.status, 0);
#endif
}

TEST(WriteErrors, AFullDeviceIsReportedOnceWithStatusOne) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /dev/full";
#else
    const descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_GE(full.get(), 0);
    const std::string message = "reckon: write error: No space left on device\n";
    const run_result arguments = run_writing_to(full.get(), {"1"});
    EXPECT_EQ(arguments.err, message);
    EXPECT_EQ(arguments.status, 1);
    const run_result filter = run_writing_to(full.get(), {}, "ABCDEFGHIJKL 1\n");
    EXPECT_EQ(filter.err, message);
    EXPECT_EQ(filter.status, 1);
#endif
}

// Why a closed standard descriptor cannot reach a WASI program here.
constexpr const char* node_reopens_closed_descriptors =
    "node, which runs reckon.wasm here, opens /dev/null on a standard descriptor that it finds "
    "closed, before the program starts";

TEST(WriteErrors, AClosedStandardOutput) {
    if (wasi_program) {
        GTEST_SKIP() << node_reopens_closed_descriptors;
    }
    const std::string message = platform_text("reckon: write error: Bad file descriptor\n");
    const run_result arguments = run_writing_to(-1, {"1"});
    EXPECT_EQ(arguments.err, message);
    EXPECT_EQ(arguments.status, 1);
    const run_result filter = run_writing_to(-1, {}, "ABCDEFGHIJKL 1\n");
    EXPECT_EQ(filter.err, message);
    EXPECT_EQ(filter.status, 1);
}

TEST(WriteErrors, ABrokenPipe) {
    auto [reader, writer] = make_pipe();
    reader = descriptor();  // nobody reads
    const std::string message = platform_text("reckon: write error: Broken pipe\n");
    const run_result ignored = run_writing_to(writer.get(), {"1"}, "", true);
    EXPECT_EQ(ignored.err, message);
    EXPECT_EQ(ignored.status, 1);
#if !defined(_WIN32)
    if (!wasi_program) {
        // With SIGPIPE at its default, reckon ends silently as any filter does.
        const run_result by_default = run_writing_to(writer.get(), {}, "ABCDEFGHIJKL 1\n");
        EXPECT_EQ(by_default.err, "");
        EXPECT_EQ(by_default.status, 128 + SIGPIPE);
        return;
    }
#endif
    // Windows and WASI have no SIGPIPE: a pipe whose reader is gone is a write error like any
    // other, whatever the parent did with the signal.
    const run_result filter = run_writing_to(writer.get(), {}, "ABCDEFGHIJKL 1\n");
    EXPECT_EQ(filter.err, message);
    EXPECT_EQ(filter.status, 1);
}

TEST(WriteErrors, EndlessInputIntoAFullDeviceEndsAtOnce) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /dev/full";
#else
    std::signal(SIGPIPE, SIG_IGN);  // the feeding below sees reckon go
    const descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    const descriptor err = file_holding("");
    auto [reader, writer] = make_pipe();
    const process child = start_reckon({}, reader.get(), full.get(), err.get());
    reader = descriptor();
    std::thread feeder([fd = writer.get()] {
        const std::string lines(1 << 16, '\n');
        while (write_some(fd, lines.data(), lines.size()) > 0) {
        }
    });
    const int status = wait_for(child);
    writer = descriptor();
    feeder.join();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(contents(err), "reckon: write error: No space left on device\n");
#endif
}

// Each message is one write, whole: the lines of many copies sharing one standard error, as
// under make -j or xargs -P, never tear or run together. Each copy waits on its own input until
// all have started, so that they fail together.
TEST(WriteErrors, ManyCopiesOnOneStandardErrorWriteWholeLines) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /dev/full";
#else
    const descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
    auto [reader, writer] = make_pipe();
    // Under an emulator each copy is a whole emulator of some megabytes; fewer copies still
    // meet on one pipe, and whether a write to it is whole is the kernel's matter, not the CPU's.
    constexpr int copies = under_emulator ? 40 : 300;
    std::vector<pid_t> pids;
    std::vector<descriptor> inputs;
    for (int i = 0; i < copies; ++i) {
        auto [input_reader, input_writer] = make_pipe();
        pids.push_back(start_reckon({}, input_reader.get(), full.get(), writer.get()));
        inputs.push_back(std::move(input_writer));
    }
    writer = descriptor();  // the pipe ends when the last copy does
    for (const descriptor& input : inputs) {
        ASSERT_EQ(write(input.get(), "\n", 1), 1);
    }
    std::string messages;
    char block[4096];
    for (ssize_t n; (n = read(reader.get(), block, sizeof block)) > 0;) {
        messages.append(block, static_cast<std::size_t>(n));
    }
    for (const pid_t pid : pids) {
        EXPECT_EQ(wait_for(pid), 1);
    }
    std::string expected;
    for (int i = 0; i < copies; ++i) {
        expected += "reckon: write error: No space left on device\n";
    }
    EXPECT_EQ(messages, expected);
#endif
}

TEST(ReadErrors, ADirectoryAsStandardInput) {
#if defined(_WIN32)
    GTEST_SKIP() << "a directory is not a file that Windows reads from";
#else
    const descriptor directory(open("/", O_RDONLY | O_CLOEXEC));
    const run_result result = run_reading_from(directory.get());
    EXPECT_EQ(result.out, "");
    // node's WASI gives a directory no right to be read, and refuses the read before it is made.
    EXPECT_EQ(result.err, wasi_program ? "reckon: read error: Bad file descriptor\n"
                                       : "reckon: read error: Is a directory\n");
    EXPECT_EQ(result.status, 1);
#endif
}

TEST(ReadErrors, AClosedStandardInput) {
    if (wasi_program) {
        GTEST_SKIP() << node_reopens_closed_descriptors;
    }
    const run_result result = run_reading_from(-1);
    EXPECT_EQ(result.err, platform_text("reckon: read error: Bad file descriptor\n"));
    EXPECT_EQ(result.status, 1);
}

// A line typed at a terminal, or coming out of tail -f, shows its result while reckon waits.
TEST(FilterMode, ShowsEachResultWhileTheInputStaysOpen) {
    auto [input_reader, input_writer] = make_pipe();
    auto [output_reader, output_writer] = make_pipe();
    const process child = start_reckon({}, input_reader.get(), output_writer.get(), 2);
    input_reader = descriptor();
    output_writer = descriptor();

    for (const auto& [line, result] :
         {std::pair<std::string, std::string>{"ABCDEFGHIJKL 583987\n", "405/02/16 13:07 Siveth\n"},
          {"ABCDEFGHIJKL 518400\n", "405/01/01 00:00 Brameth\n"}}) {
        ASSERT_EQ(write_some(input_writer.get(), line.data(), line.size()),
                  std::ptrdiff_t(line.size()));
        const std::string expected = platform_text(result);
        EXPECT_EQ(read_output(output_reader.get(), expected.size()), expected);
    }

    input_writer = descriptor();
    EXPECT_EQ(read_output(output_reader.get(), 1), "");
    EXPECT_EQ(wait_for(child), 0);
}

// Standard input and output are text streams, their lines ending as the platform ends them. On
// Windows that is the C runtime's text mode, byte for byte: a line feed goes out as CR LF; CR LF
// comes in as a line feed, before lines are cut into pieces, while a lone CR stays; Ctrl-Z ends
// a file. Elsewhere every byte comes in and goes out as it is.
TEST(LineEndings, FollowThePlatform) {
    const std::string line_78 = "ABCDEFGHIJKL 583987" + std::string(59, ' ');
    const std::string voreth = "404/01/01 00:00 Voreth\n";
    const std::string siveth = "405/02/16 13:07 Siveth\n";
    // Line feeds up to where reckon's first read of 128 KiB ends in the CR of a CR LF.
    const std::string to_the_block_end(128 * 1024 - 1 - line_78.size(), '\n');
    std::string voreths;
    for (std::size_t i = 0; i < to_the_block_end.size(); ++i) {
        voreths += voreth;
    }
    const struct {
        std::string input;
        std::string posix_output;
        std::string windows_output;
    } cases[] = {
        {"ABCDEFGHIJKL 583987\r\nABCDEFGHIJKL 518400\r\n",
         "405/02/16 13:07 Siveth\n405/01/01 00:00 Brameth\n",
         "405/02/16 13:07 Siveth\r\n405/01/01 00:00 Brameth\r\n"},
        // 78 characters and CR LF: one piece on Windows, as fgets there reads it; two elsewhere.
        {line_78 + "\r\n", siveth + voreth, platform_text(siveth)},
        {to_the_block_end + line_78 + "\r\n", voreths + siveth + voreth,
         platform_text(voreths + siveth)},
        // The lone CR is the 13th character, so the count still starts at the 14th.
        {"ABCDEFGHIJKL\r583987\n", siveth, platform_text(siveth)},
        {"ABCDEFGHIJKL 583987\n\x1a"
         "ABCDEFGHIJKL 518400\n",
         siveth + "405/01/01 00:00 Brameth\n", platform_text(siveth)},
    };
    for (const auto& c : cases) {
        const run_result result = run({}, c.input);
#if defined(_WIN32)
        EXPECT_EQ(result.out, c.windows_output) << '"' << c.input.substr(0, 80) << '"';
#else
        EXPECT_EQ(result.out, c.posix_output) << '"' << c.input.substr(0, 80) << '"';
#endif
        EXPECT_EQ(result.status, 0);
    }
#if defined(_WIN32)
    EXPECT_EQ(run({"583987"}).out, "13:07 Siveth, 16 of Wolf's Eye, 405.\r\n");
#else
    EXPECT_EQ(run({"583987"}).out, "13:07 Siveth, 16 of Wolf's Eye, 405.\n");
#endif
}

}  // namespace
