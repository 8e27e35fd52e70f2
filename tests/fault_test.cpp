// The built reckon's own descriptor layer against the faults a system gives it: reads and writes
// interrupted by a signal, descriptors left non-blocking, short reads and writes, and reads and
// writes that fail part way. The fault library (fault_injection.cpp) comes before the C library
// of the dynamically linked program; it makes the faults a schedule asks for and traces each
// call, so that a test sees both what came out and what reckon asked of the system. A terminal
// that hangs up and a file size limit give their faults with no library at all.

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plain_models.hpp"
#include "random_texts.hpp"
#include "reckon_process.hpp"

namespace {

using namespace reckon::testing;
using namespace std::chrono_literals;

// Whether the program at `path` names a program interpreter, the dynamic loader that honours
// LD_PRELOAD; a static program, static-pie included, names none.
bool dynamically_linked(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ElfW(Ehdr) header;
    if (bytes.size() < sizeof header) {
        return false;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        const std::size_t at = header.e_phoff + i * header.e_phentsize;
        if (at + sizeof segment > bytes.size()) {
            return false;
        }
        std::memcpy(&segment, bytes.data() + at, sizeof segment);
        if (segment.p_type == PT_INTERP) {
            return true;
        }
    }
    return false;
}

// Empty if the fault library reaches reckon's calls here; otherwise why it does not.
const std::string& why_no_fault_library() {
    static const std::string reason = []() -> std::string {
        if (!what_runs_reckon().empty()) {
            return what_runs_reckon() + ", which would take the fault library for its own";
        }
        if (!dynamically_linked(RECKON_PATH)) {
            return "reckon is linked statically: no library comes before its C library";
        }
        return {};
    }();
    return reason;
}

// The trace of one run, in a file of its own that goes with it.
class trace_file {
public:
    trace_file() {
        static int made = 0;
        path_ = ::testing::TempDir() + "reckon_fault_trace_" + std::to_string(getpid()) + "_" +
                std::to_string(++made);
        std::remove(path_.c_str());
    }
    trace_file(const trace_file&) = delete;
    trace_file& operator=(const trace_file&) = delete;
    ~trace_file() { std::remove(path_.c_str()); }

    const std::string& path() const { return path_; }

    std::vector<std::string> lines() const {
        std::ifstream file(path_);
        std::vector<std::string> found;
        for (std::string line; std::getline(file, line);) {
            found.push_back(line);
        }
        return found;
    }

    // Waits until a line of the trace satisfies `wanted`; false if none has within the limit,
    // which only a reckon that never makes that call reaches.
    bool wait_for_line(const std::function<bool(const std::string&)>& wanted) const {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& line : lines()) {
                if (wanted(line)) {
                    return true;
                }
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

private:
    std::string path_;
};

// One traced call: "read 0 65536 = 200" or "write 1 4096 = -1 28".
struct call {
    std::string name;
    int descriptor = -1;
    long size = 0;
    long result = 0;
    int error_number = 0;
};

call parse_call(const std::string& line) {
    call parsed;
    std::istringstream words(line);
    std::string equals;
    words >> parsed.name >> parsed.descriptor >> parsed.size >> equals >> parsed.result;
    if (parsed.result < 0) {
        words >> parsed.error_number;
    }
    return parsed;
}

bool is_retried(int error_number) { return error_number == EINTR || error_number == EAGAIN; }

// After a read that failed, reckon reads no more; after a write that failed, it neither reads
// nor writes standard output again.
void expect_nothing_after_a_failure(const std::vector<std::string>& trace) {
    bool read_failed = false;
    bool write_failed = false;
    for (const std::string& line : trace) {
        const call made = parse_call(line);
        const bool reads = made.name == "read" && made.descriptor == 0;
        const bool writes = made.name == "write" && made.descriptor == 1;
        EXPECT_FALSE(reads && (read_failed || write_failed)) << line;
        EXPECT_FALSE(writes && write_failed) << line;
        const bool failed = made.result < 0 && !is_retried(made.error_number);
        read_failed = read_failed || (reads && failed);
        write_failed = write_failed || (writes && failed);
    }
}

// What the fault library is to do in one run.
struct fault_plan {
    std::string reads;
    std::string writes;
    std::string polls;
    int handler = 0;  // a signal to catch without SA_RESTART
};

start_options with_faults(const fault_plan& plan, const trace_file& trace) {
    start_options options;
    const char* const preloaded = std::getenv("LD_PRELOAD");
    const char* const asan = std::getenv("ASAN_OPTIONS");
    options.environment = {
        std::string("LD_PRELOAD=") + FAULT_LIBRARY_PATH +
            (preloaded ? std::string(":") + preloaded : ""),
        // AddressSanitizer wants its runtime first; the fault library only passes calls on.
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
            "verify_asan_link_order=0",
        "FAULT_TRACE=" + trace.path(),
        "FAULT_READS=" + plan.reads,
        "FAULT_WRITES=" + plan.writes,
        "FAULT_POLLS=" + plan.polls,
    };
    if (plan.handler != 0) {
        options.environment.push_back("FAULT_HANDLER=" + std::to_string(plan.handler));
    }
    return options;
}

struct fault_run {
    std::string out;
    std::string err;
    int status;
    std::vector<std::string> trace;
};

fault_run run_with_faults(const fault_plan& plan, const std::vector<std::string>& arguments,
                          const std::string& input) {
    const trace_file trace;
    const descriptor in = file_holding(input);
    const descriptor out = file_holding("");
    const descriptor err = file_holding("");
    const int status =
        wait_for(start_reckon(arguments, in.get(), out.get(), err.get(), with_faults(plan, trace)));
    return {contents(out), contents(err), status, trace.lines()};
}

// `count` log lines of 20 bytes, each with a count of its own, so that a line lost, doubled or
// out of order shows.
std::string log_lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "ABCDEFGHIJKL %06d\n", (583987 + i * 1439) % 1000000);
        lines += line;
    }
    return lines;
}

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!why_no_fault_library().empty()) {
            GTEST_SKIP() << why_no_fault_library();
        }
        std::signal(SIGPIPE, SIG_IGN);  // a feeder sees a reckon that ended early as EPIPE
    }
};

const std::string read_error = "reckon: read error: Input/output error\n";
const std::string write_error = "reckon: write error: No space left on device\n";

// Calls that fall short, are interrupted or find the descriptor not ready, and calls that fail:
// the lines of everything read before the fault come out byte for byte, then the message.
TEST_F(Faults, ScheduledFaultsOfReadsWritesAndPolls) {
    std::mt19937 random(8);
    const std::string mixed = random_filter_input(random, 300);  // long lines, zero bytes
    const std::string lines = log_lines(30);
    const struct {
        const char* what;
        fault_plan plan;
        std::string input;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {"reads of one byte", {"*short:1", "", ""}, mixed, reckon::plain::filter(mixed), "", 0},
        {"reads of a few bytes",
         {"short:79,short:1,*short:7", "", ""},
         mixed,
         reckon::plain::filter(mixed),
         "",
         0},
        {"writes of a few bytes", {"", "*short:5", ""}, mixed, reckon::plain::filter(mixed), "", 0},
        {"interrupted and not ready",
         {"eintr,short:30,2*eintr,eagain,short:50,eagain,pass", "eintr,short:10,eagain,eintr",
          "eintr"},
         mixed,
         reckon::plain::filter(mixed),
         "",
         0},
        {"EIO after whole lines",
         {"short:100,short:100,eio", "", ""},
         lines,
         reckon::plain::filter(lines.substr(0, 200)),
         read_error,
         1},
        {"EIO amid a line",
         {"short:110,eio", "", ""},
         lines,
         reckon::plain::filter(lines.substr(0, 110)),
         read_error,
         1},
        {"EIO at once", {"eio", "", ""}, lines, "", read_error, 1},
        {"ENOSPC after a block",
         {"*short:200", "pass,enospc", ""},
         lines,
         reckon::plain::filter(lines.substr(0, 200)),
         write_error,
         1},
        {"ENOSPC after a short write",
         {"*short:200", "short:7,enospc", ""},
         lines,
         reckon::plain::filter(lines.substr(0, 200)).substr(0, 7),
         write_error,
         1},
        {"a failed wait to read",
         {"eagain", "", "enomem"},
         lines,
         "",
         "reckon: read error: Cannot allocate memory\n",
         1},
        {"a failed wait to write",
         {"", "eagain", "enomem"},
         lines,
         "",
         "reckon: write error: Cannot allocate memory\n",
         1},
    };
    for (const auto& c : cases) {
        const fault_run run = run_with_faults(c.plan, {}, c.input);
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(run.status, c.status) << c.what;
        expect_nothing_after_a_failure(run.trace);
    }
}

// Argument mode writes a block whenever the next line might not fit: a failure after the
// first leaves exactly that block out, whole lines of the first arguments in order.
TEST_F(Faults, ArgumentModeStopsAtTheFirstFailedWrite) {
    std::vector<std::string> arguments;
    std::string all;
    for (int i = 0; i < 5000; ++i) {
        arguments.push_back(std::to_string(i * 104729 - 200000000));
        all += reckon::plain::long_form(reckon::plain::calendar(i * 104729 - 200000000));
    }
    const fault_run after_block = run_with_faults({"", "pass,enospc", ""}, arguments, "");
    EXPECT_EQ(after_block.err, write_error);
    EXPECT_EQ(after_block.status, 1);
    ASSERT_FALSE(after_block.out.empty());
    EXPECT_LT(after_block.out.size(), all.size());
    EXPECT_EQ(after_block.out, all.substr(0, after_block.out.size()));
    EXPECT_EQ(after_block.out.back(), '\n');
    const call first = parse_call(after_block.trace.at(0));
    EXPECT_EQ(first.result, static_cast<long>(after_block.out.size()));
    expect_nothing_after_a_failure(after_block.trace);

    const fault_run at_once =
        run_with_faults({"", "short:3,eintr,short:4,enospc", ""}, arguments, "");
    EXPECT_EQ(at_once.out, all.substr(0, 7));
    EXPECT_EQ(at_once.err, write_error);
    EXPECT_EQ(at_once.status, 1);
    expect_nothing_after_a_failure(at_once.trace);
}

bool is_interrupted(const std::string& line, const char* name, int descriptor) {
    const call made = parse_call(line);
    return made.name == name && made.descriptor == descriptor && made.result < 0 &&
           made.error_number == EINTR;
}

// Sends SIGUSR1 to a process every 200 microseconds, from its own thread, until stopped.
class signaller {
public:
    explicit signaller(pid_t pid)
        : thread_([this, pid] {
              while (running_) {
                  kill(pid, SIGUSR1);
                  std::this_thread::sleep_for(200us);
              }
          }) {}
    signaller(const signaller&) = delete;
    signaller& operator=(const signaller&) = delete;
    ~signaller() { stop(); }

    void stop() {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    std::atomic<bool> running_ = true;  // before the thread, which reads it from its start
    std::thread thread_;
};

// A signal whose handler was installed without SA_RESTART ends a read or a write that waits
// with EINTR, or a write with fewer bytes than it was given. The signals are real, and so are
// the pipes; they come until the trace shows that both a read and a write were interrupted.
TEST_F(Faults, SignalsInterruptReadsAndWritesThatWait) {
    const trace_file trace;
    auto [input_reader, input_writer] = make_pipe();
    auto [output_reader, output_writer] = make_pipe();
    const descriptor err = file_holding("");
    const pid_t pid = start_reckon({}, input_reader.get(), output_writer.get(), err.get(),
                                   with_faults({"", "", "", SIGUSR1}, trace));
    input_reader = descriptor();
    output_writer = descriptor();
    ASSERT_TRUE(trace.wait_for_line([](const std::string& line) { return line == "handler"; }));

    signaller signals(pid);
    // With nothing to read yet, reckon waits in read until a signal ends it.
    EXPECT_TRUE(trace.wait_for_line(
        [](const std::string& line) { return is_interrupted(line, "read", 0); }));

    // Far more output than the pipe holds, unread for now: reckon waits in write.
    const std::string input = log_lines(20000);
    std::thread feeder([&, writer = std::move(input_writer)] {
        for (std::size_t done = 0; done < input.size();) {
            const ssize_t n = write(writer.get(), input.data() + done, input.size() - done);
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    });
    EXPECT_TRUE(trace.wait_for_line([](const std::string& line) {
        const call made = parse_call(line);
        return is_interrupted(line, "write", 1) || (made.name == "write" && made.descriptor == 1 &&
                                                    made.result >= 0 && made.result < made.size);
    }));

    std::string output;
    char block[4096];
    for (ssize_t n; (n = read(output_reader.get(), block, sizeof block)) > 0;) {
        output.append(block, static_cast<std::size_t>(n));
    }
    feeder.join();
    signals.stop();
    EXPECT_EQ(wait_for(pid), 0);
    EXPECT_EQ(contents(err), "");
    EXPECT_EQ(output, reckon::plain::filter(input));
}

// Standard input and output left non-blocking, a writer that sends a little at a time and a
// reader that takes a little at a time, and signals all along: reckon waits in poll whenever a
// read or write finds the pipe not ready, waits again when a signal ends the wait, and loses
// nothing. The pipes and signals are real; the trace only tells the test when reckon waits.
TEST_F(Faults, NonBlockingPipesWithASlowWriterAndASlowReader) {
    const trace_file trace;
    auto [input_reader, input_writer] = make_pipe();
    auto [output_reader, output_writer] = make_pipe();
    ASSERT_EQ(fcntl(input_reader.get(), F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(fcntl(output_writer.get(), F_SETFL, O_NONBLOCK), 0);
    // One page: under two hundred lines fill it.
    ASSERT_GT(fcntl(output_writer.get(), F_SETPIPE_SZ, 4096), 0);
    const descriptor err = file_holding("");
    const pid_t pid = start_reckon({}, input_reader.get(), output_writer.get(), err.get(),
                                   with_faults({"", "", "", SIGUSR1}, trace));
    input_reader = descriptor();
    output_writer = descriptor();
    ASSERT_TRUE(trace.wait_for_line([](const std::string& line) { return line == "handler"; }));
    signaller signals(pid);
    const auto wait_interrupted = [&](int descriptor) {
        return trace.wait_for_line([descriptor](const std::string& line) {
            const call made = parse_call(line);
            return made.name == "poll" && made.descriptor == descriptor &&
                   made.error_number == EINTR;
        });
    };
    EXPECT_TRUE(wait_interrupted(0));  // nothing written yet: reckon waits to read

    std::mt19937 random(8);
    const std::string input = log_lines(1000) + random_filter_input(random, 2000);
    std::thread feeder([&, writer = std::move(input_writer)] {
        // A burst of 20,000 bytes, far more output than the pipe holds, then dribbles.
        std::size_t piece = 20000;
        for (std::size_t done = 0; done < input.size();) {
            const ssize_t n =
                write(writer.get(), input.data() + done, std::min(piece, input.size() - done));
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
            piece = 1 + random() % 97;
            std::this_thread::sleep_for(50us);
        }
    });
    EXPECT_TRUE(wait_interrupted(1));  // the burst filled the pipe, which nobody reads yet

    std::string output;
    char block[100];
    for (ssize_t n; (n = read(output_reader.get(), block, sizeof block)) > 0;) {
        output.append(block, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(20us);
    }
    feeder.join();
    signals.stop();
    EXPECT_EQ(wait_for(pid), 0);
    EXPECT_EQ(contents(err), "");
    EXPECT_EQ(output, reckon::plain::filter(input));
    std::size_t reads_not_ready = 0;
    std::size_t writes_not_ready = 0;
    for (const std::string& line : trace.lines()) {
        const call made = parse_call(line);
        reads_not_ready += made.name == "read" && made.error_number == EAGAIN;
        writes_not_ready +=
            made.name == "write" && made.descriptor == 1 && made.error_number == EAGAIN;
    }
    EXPECT_GT(reads_not_ready, 0U);
    EXPECT_GT(writes_not_ready, 0U);
}

// Faults that real descriptors give of themselves, with no library: these run wherever reckon
// does.

// Waits until the process `pid` sleeps in a call that it may be woken from, as it does in a
// read of an empty terminal; false if it has not within the limit.
bool waits_in_a_call(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)),
                               std::istreambuf_iterator<char>());
        const std::size_t name_end = line.rfind(')');  // the name may hold spaces and brackets
        if (name_end != std::string::npos && line.compare(name_end, 3, ") S") == 0) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Lines typed at a terminal: each read takes one line, or what is typed before an end-of-file
// character, and each result shows while reckon waits. When the terminal hangs up, the read
// fails with EIO, and reckon says so.
TEST(RealFaults, ATerminalThatHangsUp) {
    descriptor terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(terminal.get(), 0);
    ASSERT_EQ(grantpt(terminal.get()), 0);
    ASSERT_EQ(unlockpt(terminal.get()), 0);
    descriptor line_side(open(ptsname(terminal.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_GE(line_side.get(), 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(line_side.get(), &settings), 0);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // nobody reads the echo
    ASSERT_EQ(tcsetattr(line_side.get(), TCSANOW, &settings), 0);
    auto output_pipe = make_pipe();  // not bound by name: the lambda below takes the reader
    descriptor output_reader = std::move(output_pipe.first);
    descriptor output_writer = std::move(output_pipe.second);
    const descriptor err = file_holding("");
    const pid_t pid = start_reckon({}, line_side.get(), output_writer.get(), err.get());
    line_side = descriptor();
    output_writer = descriptor();

    const auto type = [&](const std::string& text) {
        ASSERT_EQ(write(terminal.get(), text.data(), text.size()), ssize_t(text.size()));
    };
    const auto shows = [&](const std::string& lines) {
        EXPECT_EQ(read_output(output_reader.get(), lines.size()), lines);
    };
    type("ABCDEFGHIJKL 583987\n");
    shows("405/02/16 13:07 Siveth\n");
    type("ABCDEFGHIJKL 518400" + std::string(60, ' ') + "ABCDEFGHIJKL 5\n");  // two pieces
    shows("405/01/01 00:00 Brameth\n404/01/01 00:05 Voreth\n");
    // The end-of-file character ends a read without a line feed, and without the end of input.
    type(std::string("ABCDEFGHIJKL 1036") + char(settings.c_cc[VEOF]));
    type("799\n");
    shows("405/12/30 23:59 Voreth\n");
    if (wasi_program) {
        terminal = descriptor();
        wait_for(pid);
        GTEST_SKIP() << "the hang-up is not checked: node, which runs reckon.wasm here, aborts "
                        "on a terminal that hangs up, when it sets the terminal back as it ends";
    }
    // A read that waits when the terminal hangs up fails with EIO; one made after it would
    // find the end of input instead.
    ASSERT_TRUE(waits_in_a_call(pid));
    terminal = descriptor();
    EXPECT_EQ(read_output(output_reader.get(), 1000), "");
    EXPECT_EQ(wait_for(pid), 1);
    EXPECT_EQ(contents(err), read_error);
}

// A file size limit cuts a write short at the limit and fails the next with EFBIG: the output
// ends at exactly that many bytes, amid a line.
TEST(RealFaults, AFileSizeLimitMidOutput) {
    std::vector<std::string> arguments;
    std::string all;
    for (int i = 0; i < 5000; ++i) {
        arguments.push_back(std::to_string(i * 104729));
        all += reckon::plain::long_form(reckon::plain::calendar(i * 104729));
    }
    start_options limited;
    limited.file_size_limit = 10000;
    const descriptor in = file_holding("");
    const descriptor out = file_holding("");
    const descriptor err = file_holding("");
    EXPECT_EQ(wait_for(start_reckon(arguments, in.get(), out.get(), err.get(), limited)), 1);
    EXPECT_EQ(contents(out), all.substr(0, 10000));
    EXPECT_EQ(contents(err), "reckon: write error: File too large\n");
}

}  // namespace
