// Runs the built reckon as a child process, with the descriptors a test gives it. The same
// small interface on POSIX systems (fork and exec, through the build's emulator when there is
// one) and on Windows (CreateProcess with the descriptors' handles as standard handles).
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "emulator.hpp"

namespace reckon::testing {

// How the program's lines end in its standard output and error, the platform's way: `text`
// with each line feed as CR LF on Windows, as it is elsewhere.
inline std::string platform_text(const std::string& text) {
#if defined(_WIN32)
    std::string translated;
    for (const char c : text) {
        if (c == '\n') {
            translated += '\r';
        }
        translated += c;
    }
    return translated;
#else
    return text;
#endif
}

// Reads or writes at most `size` bytes of a descriptor; the count, or -1.
inline std::ptrdiff_t read_some(int fd, char* into, std::size_t size) {
#if defined(_WIN32)
    return ::_read(fd, into, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
#else
    return ::read(fd, into, size);
#endif
}

inline std::ptrdiff_t write_some(int fd, const char* bytes, std::size_t size) {
#if defined(_WIN32)
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
#else
    return ::write(fd, bytes, size);
#endif
}

// A descriptor closed when it goes out of scope. The test's own descriptors are binary on
// Windows too: what the tests write and read is the bytes as they are.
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
#if defined(_WIN32)
            ::_close(fd_);
#else
            ::close(fd_);
#endif
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

inline void rewind(const descriptor& file) {
#if defined(_WIN32)
    ::_lseeki64(file.get(), 0, SEEK_SET);
#else
    ::lseek(file.get(), 0, SEEK_SET);
#endif
}

// A temporary file that holds `text`, read from its start; it goes away when closed.
inline descriptor file_holding(const std::string& text) {
#if defined(_WIN32)
    char directory[MAX_PATH];
    char name[MAX_PATH];
    EXPECT_NE(GetTempPathA(MAX_PATH, directory), 0u);
    EXPECT_NE(GetTempFileNameA(directory, "rck", 0, name), 0u);
    const HANDLE handle = CreateFileA(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << name;
    descriptor file(::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY));
#else
    // tmpfile is what every POSIX system has; the descriptor is kept from programs started later.
    std::FILE* const stream = std::tmpfile();
    EXPECT_NE(stream, nullptr);
    descriptor file(fcntl(fileno(stream), F_DUPFD_CLOEXEC, 3));
    std::fclose(stream);
#endif
    EXPECT_EQ(write_some(file.get(), text.data(), text.size()),
              static_cast<std::ptrdiff_t>(text.size()));
    rewind(file);
    return file;
}

inline std::string contents(const descriptor& file) {
    std::string text;
    char block[4096];
    rewind(file);
    for (std::ptrdiff_t n; (n = read_some(file.get(), block, sizeof block)) > 0;) {
        text.append(block, static_cast<std::size_t>(n));
    }
    return text;
}

// A pipe: its read end, then its write end. Neither is passed on to programs started later,
// except as a standard descriptor given to start_program.
inline std::pair<descriptor, descriptor> make_pipe() {
    int ends[2] = {-1, -1};
#if defined(_WIN32)
    EXPECT_EQ(::_pipe(ends, 1 << 16, _O_BINARY | _O_NOINHERIT), 0);
#else
    EXPECT_EQ(pipe(ends), 0);
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
#endif
    return {descriptor(ends[0]), descriptor(ends[1])};
}

#if defined(_WIN32)

// A started program: its process handle, which wait_for closes.
using process = HANDLE;

namespace detail {

// One word of a command line as the C runtime splits it back into argv: in quotes unless it
// needs none, a quote escaped with a backslash, and backslashes doubled where a quote follows.
inline void append_word(std::string& line, const std::string& word) {
    if (!line.empty()) {
        line += ' ';
    }
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += word;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, '\\');
    line += '"';
}

// The standard handle a child gets for `fd`: an inheritable duplicate of its handle, or none.
inline HANDLE inheritable_handle(int fd) {
    if (fd < 0) {
        return nullptr;
    }
    HANDLE duplicate = nullptr;
    const auto original = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    EXPECT_TRUE(DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &duplicate, 0,
                                TRUE, DUPLICATE_SAME_ACCESS))
        << "descriptor " << fd;
    return duplicate;
}

}  // namespace detail

// Starts the program at `path` with the given descriptors as its standard input, output and
// error (-1 leaves that one closed). Windows has no SIGPIPE, so `ignore_sigpipe` changes
// nothing there. A path from the build machine's file system (under wine) is on drive Z:.
inline process start_program(const char* path, const std::vector<std::string>& arguments, int in,
                             int out, int err, [[maybe_unused]] bool ignore_sigpipe = false) {
    std::string program = path;
    if (program.front() == '/') {
        program = "Z:" + program;
    }
    for (char& c : program) {
        c = c == '/' ? '\\' : c;
    }
    std::string command_line;
    detail::append_word(command_line, program);
    for (const std::string& argument : arguments) {
        detail::append_word(command_line, argument);
    }

    // The handles are made inheritable only for the moment of the start, one start at a time,
    // so that no other child holds a pipe's end open.
    static std::mutex starting;
    const std::lock_guard<std::mutex> lock(starting);
    const HANDLE handles[] = {detail::inheritable_handle(in), detail::inheritable_handle(out),
                              detail::inheritable_handle(err)};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    PROCESS_INFORMATION started{};
    // wine's CreateProcess now and then fails with ERROR_INTERNAL_ERROR (1359) while its server
    // is busy with other starts (seen once on a fresh machine, for a program that started
    // fine just before and after): that is the emulator's, and is tried again, a few times.
    constexpr int start_tries = 3;
    BOOL created = FALSE;
    for (int tries = 0; !created && tries < start_tries; ++tries) {
        created = CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &started);
        if (!created && GetLastError() != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    EXPECT_TRUE(created) << program << ": error " << GetLastError();
    for (const HANDLE handle : handles) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    if (!created) {
        return nullptr;
    }
    CloseHandle(started.hThread);
    return started.hProcess;
}

// The exit status; -1 (after ending it) if it has not ended within the limit, which only a
// hung reckon reaches.
inline int wait_for(process child, std::chrono::seconds limit = std::chrono::seconds(30)) {
    if (child == nullptr) {
        return -1;
    }
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
    int status = -1;
    if (WaitForSingleObject(child, static_cast<DWORD>(milliseconds.count())) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(child, &code);
        status = static_cast<int>(code);
    } else {
        TerminateProcess(child, 1);
        WaitForSingleObject(child, INFINITE);
    }
    CloseHandle(child);
    return status;
}

// Reads from the read end of a pipe until `size` bytes have come, or nothing more comes for a
// while. The end is only read from when it holds bytes, so that the wait is bounded.
inline std::string read_output(int fd, std::size_t size) {
    const auto pipe = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.size() < size && std::chrono::steady_clock::now() < deadline) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            break;  // the writer is gone
        }
        if (available == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        char block[256];
        const std::ptrdiff_t n =
            read_some(fd, block, std::min<std::size_t>(available, sizeof block));
        if (n <= 0) {
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    }
    return text;
}

#else

// The environment the children start from; POSIX defines it, and not every <unistd.h> declares it.
extern "C" char** environ;

// A started program: its process id.
using process = pid_t;

// What a test may set in the child beyond its descriptors.
struct start_options {
    bool ignore_sigpipe = false;             // SIGPIPE ignored rather than at its default action
    rlim_t stack_limit = RLIM_INFINITY;      // RLIMIT_STACK in bytes, left as it is if infinite
    rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
    std::vector<std::string> environment;    // NAME=value, added to the test's own or replacing
};

// Starts the program at `path` with the given descriptors as its standard input, output and
// error (-1 leaves that one closed), and with `options`. A program of a cross build runs
// through its emulator, as CMake's CROSSCOMPILING_EMULATOR runs the test programs themselves,
// so that no binfmt registration is needed; the limits then hold for the emulator, which runs
// the program within them.
inline process start_program(const char* path, const std::vector<std::string>& arguments, int in,
                             int out, int err, const start_options& options) {
    std::vector<std::string> words;
    for (const char* const* word = emulator_words; *word != nullptr; ++word) {
        words.emplace_back(*word);
    }
    words.emplace_back(path);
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
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// The same with SIGPIPE at its default action or ignored, and nothing else set.
inline process start_program(const char* path, const std::vector<std::string>& arguments, int in,
                             int out, int err, bool ignore_sigpipe = false) {
    return start_program(path, arguments, in, out, err,
                         start_options{ignore_sigpipe, RLIM_INFINITY, RLIM_INFINITY, {}});
}

inline process start_reckon(const std::vector<std::string>& arguments, int in, int out, int err,
                            const start_options& options) {
    return start_program(RECKON_PATH, arguments, in, out, err, options);
}

// The exit status, or 128 plus the signal that ended it, as a shell reports it; -1 (after
// killing it) if it has not ended within the limit, which only a hung reckon reaches.
inline int wait_for(process pid, std::chrono::seconds limit = std::chrono::seconds(30)) {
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

// Reads from `fd` until `size` bytes have come, or nothing more comes for a while.
inline std::string read_output(int fd, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 20000) <= 0) {
            break;
        }
        char block[256];
        const std::ptrdiff_t n = read_some(fd, block, sizeof block);
        if (n <= 0) {
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
    }
    return text;
}

#endif

inline process start_reckon(const std::vector<std::string>& arguments, int in, int out, int err,
                            bool ignore_sigpipe = false) {
    return start_program(RECKON_PATH, arguments, in, out, err, ignore_sigpipe);
}

#if !defined(_WIN32)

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
    static const std::string runner = []() -> std::string {
        if (executable_of(getpid()).empty()) {  // no /proc to look in: the build tells
            return under_emulator ? std::string("reckon runs under the build's emulator")
                                  : std::string();
        }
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

#endif

}  // namespace reckon::testing
