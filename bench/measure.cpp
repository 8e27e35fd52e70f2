// Times commands for the benchmark, taking turns so that every command sees the same load on
// the machine: round after round, each command runs once, its standard input from a file and
// its output to /dev/null. The order of the turns is reversed every other round: of two
// commands run one after the other, the second was seen to take a few percent longer even when
// both were the same, and a fixed order would give that to the same command every round.
//   measure ROUNDS REPEAT -- INPUT COMMAND [ARGUMENT...] [-- INPUT COMMAND [ARGUMENT...]]...
// A run of a command is REPEAT calls in a row (for timing start-up, which one call is too short
// to time alone). For each command it prints one line: the median seconds of a call and the
// largest resident size of any call, in KiB.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct command {
    const char* input;
    std::vector<char*> argv;
    std::vector<double> seconds;
    long peak_kib = 0;
};

// Runs the command once; returns its resident peak in KiB, or -1 if it failed.
long run_once(const command& c) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(c.input, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) {
            _exit(126);
        }
        execvp(c.argv[0], c.argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 6 || std::strcmp(argv[3], "--") != 0) {
        std::fputs("usage: measure ROUNDS REPEAT -- INPUT COMMAND [ARG...] [-- ...]\n", stderr);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int repeat = std::atoi(argv[2]);
    std::vector<command> commands;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 || commands.empty()) {
            if (std::strcmp(argv[i], "--") == 0) {
                ++i;
            }
            commands.push_back({argv[i], {}, {}, 0});
            continue;
        }
        commands.back().argv.push_back(argv[i]);
    }
    for (command& c : commands) {
        c.argv.push_back(nullptr);
    }
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 1) {
            std::reverse(commands.begin(), commands.end());
        }
        for (command& c : commands) {
            const auto start = std::chrono::steady_clock::now();
            for (int call = 0; call < repeat; ++call) {
                const long peak = run_once(c);
                if (peak < 0) {
                    std::fprintf(stderr, "measure: %s failed\n", c.argv[0]);
                    return 1;
                }
                c.peak_kib = std::max(c.peak_kib, peak);
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            c.seconds.push_back(spent.count() / repeat);
        }
        if (round % 2 == 1) {
            std::reverse(commands.begin(), commands.end());  // back to the order of the lines
        }
    }
    for (command& c : commands) {
        std::sort(c.seconds.begin(), c.seconds.end());
        std::printf("%.6f %ld\n", c.seconds[c.seconds.size() / 2], c.peak_kib);
    }
    return 0;
}
