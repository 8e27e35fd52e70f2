// A library put before the C library (LD_PRELOAD) of a dynamically linked reckon, so that its
// reads of standard input, writes of standard output and polls fail or fall short on a schedule
// that the test gives in the environment:
//
//   FAULT_READS, FAULT_WRITES, FAULT_POLLS  steps for the successive calls, comma-separated:
//       pass, short:N (at most N bytes), eintr, eagain, eio, enospc, enomem; "K*step" takes a
//       step K times, "*step" for every call left. Once the steps run out, calls pass.
//   FAULT_TRACE    a file that gets one line for each read of descriptor 0, each write to
//                  1 or 2 and each poll, with the descriptor, the size asked for and the
//                  result: "read 0 65536 = 200", "write 1 4096 = -1 28" (the errno value),
//                  "poll 0 1 = 1" (the first descriptor and the count); a real poll is
//                  also noted as it starts, "wait 0".
//   FAULT_HANDLER  a signal number: a handler that does nothing is installed for it without
//                  SA_RESTART, so that the signal interrupts a read or write that waits. The
//                  trace then starts with the line "handler", after which the signal is safe.
//
// Only this library reads these variables; reckon reads none.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct step {
    enum class kind { pass, fall_short, fail };
    kind what = kind::pass;
    long limit = 0;        // bytes, for fall_short
    int error_number = 0;  // for fail
    long times = 1;        // calls it applies to; -1 for all that are left
};

// A schedule of at most this many steps; a longer one is a mistake in the test.
constexpr int most_steps = 64;

struct schedule {
    step steps[most_steps];
    int count = 0;
    int next = 0;

    // The step for this call, consumed.
    step take() noexcept {
        while (next < count && steps[next].times == 0) {
            ++next;
        }
        if (next == count) {
            return {};
        }
        if (steps[next].times > 0) {
            --steps[next].times;
        }
        return steps[next];
    }
};

bool parse_step(const char* text, step& parsed) noexcept {
    if (*text == '*') {
        parsed.times = -1;
        ++text;
    } else if (std::strchr(text, '*') != nullptr) {
        char* after = nullptr;
        parsed.times = std::strtol(text, &after, 10);
        if (*after != '*') {
            return false;
        }
        text = after + 1;
    }
    const struct {
        const char* name;
        int error_number;
    } failures[] = {
        {"eintr", EINTR}, {"eagain", EAGAIN}, {"eio", EIO}, {"enospc", ENOSPC}, {"enomem", ENOMEM}};
    for (const auto& failure : failures) {
        if (std::strcmp(text, failure.name) == 0) {
            parsed.what = step::kind::fail;
            parsed.error_number = failure.error_number;
            return true;
        }
    }
    if (std::strncmp(text, "short:", 6) == 0) {
        parsed.what = step::kind::fall_short;
        parsed.limit = std::strtol(text + 6, nullptr, 10);
        return parsed.limit > 0;
    }
    return std::strcmp(text, "pass") == 0;
}

void parse_schedule(const char* variable, schedule& into) {
    const char* const text = std::getenv(variable);
    if (text == nullptr) {
        return;
    }
    char copy[4096];
    std::snprintf(copy, sizeof copy, "%s", text);
    char* saved = nullptr;
    for (char* word = strtok_r(copy, ",", &saved); word != nullptr;
         word = strtok_r(nullptr, ",", &saved)) {
        if (into.count == most_steps || !parse_step(word, into.steps[into.count])) {
            std::fprintf(stderr, "fault_injection: bad step '%s' in %s\n", word, variable);
            std::abort();
        }
        ++into.count;
    }
}

using read_function = ssize_t (*)(int, void*, size_t);
using write_function = ssize_t (*)(int, const void*, size_t);
using poll_function = int (*)(pollfd*, nfds_t, int);

read_function real_read;
write_function real_write;
poll_function real_poll;
schedule reads, writes, polls;
int trace = -1;

void note_line(const char* line) noexcept {
    if (trace >= 0) {
        real_write(trace, line, std::strlen(line));
    }
}

void note(const char* call, int descriptor, size_t size, long result, int error_number) noexcept {
    char line[96];
    if (result < 0) {
        std::snprintf(line, sizeof line, "%s %d %zu = -1 %d\n", call, descriptor, size,
                      error_number);
    } else {
        std::snprintf(line, sizeof line, "%s %d %zu = %ld\n", call, descriptor, size, result);
    }
    note_line(line);
}

void ignore_signal(int) {}

// The C library's own calls. Found before anything else here, and again by any call that comes
// before this library's constructor has run (from another library's constructor).
void find_real_calls() noexcept {
    real_read = reinterpret_cast<read_function>(dlsym(RTLD_NEXT, "read"));
    real_write = reinterpret_cast<write_function>(dlsym(RTLD_NEXT, "write"));
    real_poll = reinterpret_cast<poll_function>(dlsym(RTLD_NEXT, "poll"));
}

[[gnu::constructor]] void start() {
    find_real_calls();
    parse_schedule("FAULT_READS", reads);
    parse_schedule("FAULT_WRITES", writes);
    parse_schedule("FAULT_POLLS", polls);
    if (const char* const path = std::getenv("FAULT_TRACE")) {
        trace = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }
    if (const char* const number = std::getenv("FAULT_HANDLER")) {
        struct sigaction action {};
        action.sa_handler = ignore_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a waiting read or write ends with EINTR
        if (sigaction(std::atoi(number), &action, nullptr) == 0) {
            note_line("handler\n");
        }
    }
}

// Applies `planned` to a call of `size` bytes: the size to pass on, or -1 with errno set for a
// failure made here.
long planned_size(const step& planned, size_t size) noexcept {
    switch (planned.what) {
        case step::kind::fail:
            errno = planned.error_number;
            return -1;
        case step::kind::fall_short:
            return static_cast<long>(size < static_cast<size_t>(planned.limit)
                                         ? size
                                         : static_cast<size_t>(planned.limit));
        case step::kind::pass:
            break;
    }
    return static_cast<long>(size);
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* into, size_t capacity) {
    if (real_read == nullptr) {
        find_real_calls();
    }
    if (descriptor != 0) {
        return real_read(descriptor, into, capacity);
    }
    const long size = planned_size(reads.take(), capacity);
    const ssize_t result = size < 0 ? -1 : real_read(descriptor, into, static_cast<size_t>(size));
    const int error_number = errno;
    note("read", descriptor, capacity, result, error_number);
    errno = error_number;
    return result;
}

extern "C" ssize_t write(int descriptor, const void* bytes, size_t size) {
    if (real_write == nullptr) {
        find_real_calls();
    }
    if (descriptor != 1 && descriptor != 2) {
        return real_write(descriptor, bytes, size);
    }
    const long passed =
        descriptor == 1 ? planned_size(writes.take(), size) : static_cast<long>(size);
    const ssize_t result =
        passed < 0 ? -1 : real_write(descriptor, bytes, static_cast<size_t>(passed));
    const int error_number = errno;
    note("write", descriptor, size, result, error_number);
    errno = error_number;
    return result;
}

extern "C" int poll(pollfd* descriptors, nfds_t count, int timeout) {
    if (real_poll == nullptr) {
        find_real_calls();
    }
    const step planned = polls.take();
    int result = -1;
    if (planned.what == step::kind::fail) {
        errno = planned.error_number;
    } else {
        char line[32];
        std::snprintf(line, sizeof line, "wait %d\n", count > 0 ? descriptors[0].fd : -1);
        note_line(line);  // before the wait, which may be long
        result = real_poll(descriptors, count, timeout);
    }
    const int error_number = errno;
    note("poll", count > 0 ? descriptors[0].fd : -1, count, result, error_number);
    errno = error_number;
    return result;
}
