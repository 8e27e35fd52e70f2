// Runs the built reckon as a child process, with the descriptors a test gives it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace reckon::testing {

// A descriptor closed when it goes out of scope.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd_(fd) {}
    descriptor(descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    descriptor& operator=(descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

inline descriptor file_holding(const std::string& text) {
    descriptor file(memfd_create("reckon-test", MFD_CLOEXEC));
    EXPECT_EQ(write(file.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    lseek(file.get(), 0, SEEK_SET);
    return file;
}

inline std::string contents(const descriptor& file) {
    std::string text;
    char block[4096];
    lseek(file.get(), 0, SEEK_SET);
    for (ssize_t n; (n = read(file.get(), block, sizeof block)) > 0;) {
        text.append(block, static_cast<std::size_t>(n));
    }
    return text;
}

inline std::pair<descriptor, descriptor> make_pipe() {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    return {descriptor(ends[0]), descriptor(ends[1])};
}

// What a test may set in the child beyond its descriptors.
struct start_options {
    bool ignore_sigpipe = false;             // SIGPIPE ignored rather than at its default action
    rlim_t stack_limit = RLIM_INFINITY;      // RLIMIT_STACK in bytes, left as it is if infinite
    rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
    std::vector<std::string> environment;    // NAME=value, added to the test's own or replacing
};

// Starts the program at `path` with the given descriptors as its standard input, output and error
// (-1 leaves that one closed), and with `options`.
inline pid_t start_program(const char* path, const std::vector<std::string>& arguments, int in,
                           int out, int err, const start_options& options) {
    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // Made before the fork: the child of a test with threads may only make async-signal-safe
    // calls, which setenv is not.
    std::vector<std::string> variables = options.environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const auto same_name = [&](const std::string& added) {
            return added.substr(0, added.find('=')) == entry.substr(0, entry.find('='));
        };
        if (std::none_of(variables.begin(), variables.end(), same_name)) {
            variables.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int sources[] = {in, out, err};
        for (int target = 0; target < 3; ++target) {
            if (sources[target] < 0) {
                close(target);
            } else {
                dup2(sources[target], target);
            }
        }
        signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        const rlimit stack{options.stack_limit, options.stack_limit};
        const rlimit file_size{options.file_size_limit, options.file_size_limit};
        if ((options.stack_limit != RLIM_INFINITY && setrlimit(RLIMIT_STACK, &stack) != 0) ||
            (options.file_size_limit != RLIM_INFINITY &&
             (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &file_size) != 0))) {
            _exit(126);
        }
        execve(path, argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

inline pid_t start_program(const char* path, const std::vector<std::string>& arguments, int in,
                           int out, int err, bool ignore_sigpipe = false) {
    return start_program(path, arguments, in, out, err,
                         start_options{ignore_sigpipe, RLIM_INFINITY, RLIM_INFINITY, {}});
}

inline pid_t start_reckon(const std::vector<std::string>& arguments, int in, int out, int err,
                          bool ignore_sigpipe = false) {
    return start_program(RECKON_PATH, arguments, in, out, err, ignore_sigpipe);
}

inline pid_t start_reckon(const std::vector<std::string>& arguments, int in, int out, int err,
                          const start_options& options) {
    return start_program(RECKON_PATH, arguments, in, out, err, options);
}

// The exit status, or 128 plus the signal that ended it, as a shell reports it; -1 (after
// killing it) if it has not ended within the limit, which only a hung reckon reaches.
inline int wait_for(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The file that the running process `pid` executes, from /proc; empty if that cannot be read.
inline std::string executable_of(pid_t pid) {
    char target[4096];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t size = readlink(link.c_str(), target, sizeof target);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

// Whether the process `pid` executes the file at `path` itself. Where another program runs it
// for it (an emulator), the process's stack limit, memory and dynamic loader are that
// program's, not its own.
inline bool runs_itself(pid_t pid, const char* path) {
    char* const resolved = realpath(path, nullptr);
    const bool same = resolved != nullptr && executable_of(pid) == resolved;
    free(resolved);
    return same;
}

// Empty if reckon runs as its own process here; otherwise what runs it, as a reason for
// skipping a check whose figure would be that program's. Found once, from a reckon that waits
// on an open standard input.
inline const std::string& what_runs_reckon() {
    static const std::string runner = [] {
        auto [reader, writer] = make_pipe();
        const descriptor null(open("/dev/null", O_WRONLY | O_CLOEXEC));
        const pid_t pid = start_reckon({}, reader.get(), null.get(), null.get());
        // Until it has replaced the test's copy of itself with reckon, it is not yet running.
        std::string found;
        for (int tries = 0; tries < 5000; ++tries) {
            found = executable_of(pid);
            if (!found.empty() && found != executable_of(getpid())) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const bool itself = runs_itself(pid, RECKON_PATH);
        writer = descriptor();
        wait_for(pid);
        return itself ? std::string() : "reckon runs under " + found;
    }();
    return runner;
}

}  // namespace reckon::testing
