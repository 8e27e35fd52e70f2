// Runs the built reckon as a child process, with the descriptors a test gives it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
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

// Starts the program at `path` with the given descriptors as its standard input, output and error
// (-1 leaves that one closed) and SIGPIPE at its default action or ignored.
inline pid_t start_program(const char* path, const std::vector<std::string>& arguments, int in,
                           int out, int err, bool ignore_sigpipe = false) {
    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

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
        signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
        execv(path, argv.data());
        _exit(127);
    }
    return pid;
}

inline pid_t start_reckon(const std::vector<std::string>& arguments, int in, int out, int err,
                          bool ignore_sigpipe = false) {
    return start_program(RECKON_PATH, arguments, in, out, err, ignore_sigpipe);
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

}  // namespace reckon::testing
