// A gibibyte of input streamed through the filter, made on the fly and never stored: exactly
// one output line for each piece, and memory that does not grow with the input.

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>
#endif

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "plain_models.hpp"
#include "reckon_process.hpp"

namespace {

using namespace reckon::testing;

// A block of log lines of every kind the pieces rule knows: ordinary lines, short ones, lines
// of 79 and 80 characters and longer, and a zero byte; it ends with a line feed, so that each
// repetition splits into pieces the same way.
std::string pattern() {
    std::string block;
    for (int i = 0; block.size() < 60000; ++i) {
        block += "00:00:" + std::to_string(10 + i % 50) + ".000 " + std::to_string(1167974000 + i);
        block += '\n';
        if (i % 7 == 0) {
            block += "short\n";
        }
        if (i % 11 == 0) {
            block += std::string(static_cast<std::size_t>(79 + i % 30), '7') + '\n';
        }
        if (i % 13 == 0) {
            block += std::string(
                "ABCDEFGHIJKL \0"
                "1\n",
                16);
        }
    }
    return block;
}

// The peak resident size of a running process, in KiB; -1 if it cannot be read.
long peak_resident_kib(process child) {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(child, &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
#endif
}

struct stream_result {
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
    long peak_kib = -1;
    int status = -1;
};

// Feeds `repetitions` copies of `block` to reckon and counts what comes out.
stream_result stream(const std::string& block, std::uint64_t repetitions) {
    auto [input_reader, input_writer] = make_pipe();
    auto [output_reader, output_writer] = make_pipe();
    const process child = start_reckon({}, input_reader.get(), output_writer.get(), 2);
    input_reader = descriptor();
    output_writer = descriptor();

    // The feeder owns the input's write end: closing it when done is what ends the input.
    stream_result result;
    std::thread feeder([&, writer = std::move(input_writer)] {
        for (std::uint64_t i = 0; i < repetitions; ++i) {
            for (std::size_t done = 0; done < block.size();) {
                const std::ptrdiff_t n =
                    write_some(writer.get(), block.data() + done, block.size() - done);
                if (n <= 0) {
                    return;
                }
                done += static_cast<std::size_t>(n);
            }
        }
        // Still running while its input is open: its own peak, which the resource use that
        // wait reports would not give alone (that counts the test's memory at the fork).
        result.peak_kib = peak_resident_kib(child);
    });
    char buffer[1 << 16];
    for (std::ptrdiff_t n; (n = read_some(output_reader.get(), buffer, sizeof buffer)) > 0;) {
        result.bytes += static_cast<std::uint64_t>(n);
        result.lines += static_cast<std::uint64_t>(std::count(buffer, buffer + n, '\n'));
    }
    feeder.join();
    result.status = wait_for(child, std::chrono::seconds(600));
    return result;
}

TEST(Stream, AGibibyteGivesOneLinePerPieceInConstantMemory) {
    const std::string block = pattern();
    const std::string block_output = reckon::plain::filter(block);
    const auto lines_per_block =
        static_cast<std::uint64_t>(std::count(block_output.begin(), block_output.end(), '\n'));
    const std::uint64_t repetitions = (std::uint64_t{1} << 30) / block.size() + 1;

    // A few megabytes, enough to fill every buffer once, as the measure of fixed memory.
    constexpr std::uint64_t small_repetitions = 64;
    const stream_result small = stream(block, small_repetitions);
    ASSERT_EQ(small.status, 0);
    ASSERT_EQ(small.lines, lines_per_block * small_repetitions);

    const stream_result large = stream(block, repetitions);
    EXPECT_EQ(large.status, 0);
    EXPECT_EQ(large.lines, lines_per_block * repetitions);
    EXPECT_EQ(large.bytes, platform_text(block_output).size() * repetitions);

    // The same buffers serve any length of input. The peak moves a little between runs on a
    // loaded machine or under the sanitizers (pages of the runtime touched or not), so only
    // growth that comes with the input fails: a byte kept for every 256 of input (about ten
    // lines) grows the peak by 4 MiB over the gibibyte, where identical runs under the
    // sanitizers on a loaded machine were seen to differ by up to 120 KiB.
#if !defined(_WIN32)
    if (!what_runs_reckon().empty()) {
        GTEST_SKIP() << "memory not checked: " << what_runs_reckon()
                     << ", whose peak the figure would be";
    }
#endif
    if (small.peak_kib <= 0 || large.peak_kib <= 0) {
        GTEST_SKIP() << "memory not checked: this system gives no peak figure for a running "
                        "process (no /proc/PID/status)";
    }
    RecordProperty("small_peak_kib", std::to_string(small.peak_kib));
    RecordProperty("large_peak_kib", std::to_string(large.peak_kib));
    const auto allowed_kib =
        static_cast<long>(block.size() * (repetitions - small_repetitions) / 256 / 1024);
    EXPECT_LE(large.peak_kib - small.peak_kib, allowed_kib)
        << "KiB of growth: " << small.peak_kib << " KiB for " << small_repetitions * block.size()
        << " bytes of input, " << large.peak_kib << " KiB for " << repetitions * block.size();
}

}  // namespace
