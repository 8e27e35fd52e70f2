// The one file that talks to the system. Everything else sees bytes through byte_source and
// byte_sink, so that a platform's way of reading and writing text lives here alone.
#include "streams.hpp"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>

namespace reckon::cli {

#if defined(_WIN32)

// The C runtime's _read and _write on descriptors in text mode (as 0, 1 and 2 are from the
// start) do the translation of lines exactly as the runtime's fgets and printf would. Windows
// handles block, so there is nothing to wait for; and there is no SIGPIPE: a write to a pipe
// whose reader is gone fails as any other write does. The runtime counts in unsigned
// int, so a call asks for at most INT_MAX bytes, which its int result can report.
namespace {

constexpr std::size_t largest_call = INT_MAX;

// The errno value of a failed _write. The runtime gives EINVAL for a pipe whose reader is gone
// (Windows' "the pipe is being closed"); it is told as the broken pipe it is, as elsewhere.
// Windows' own reason is looked at only then: a failure the runtime finds by itself, such as
// a closed descriptor, leaves an older one there.
int write_error() noexcept {
    if (errno != EINVAL) {
        return errno;
    }
    const DWORD reason = GetLastError();
    return reason == ERROR_NO_DATA || reason == ERROR_BROKEN_PIPE ? EPIPE : EINVAL;
}

}  // namespace

std::ptrdiff_t descriptor_source::read(char* into, std::size_t capacity) noexcept {
    for (;;) {
        const int count =
            ::_read(descriptor_, into, static_cast<unsigned>(std::min(capacity, largest_call)));
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

int descriptor_sink::write(const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        const int count =
            ::_write(descriptor_, bytes, static_cast<unsigned>(std::min(size, largest_call)));
        if (count < 0) {
            if (errno != EINTR) {
                return write_error();
            }
            continue;
        }
        // _write reports the bytes taken from `bytes`, before their line feeds are doubled.
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return 0;
}

#else

// POSIX systems, and WASI, whose C library (wasi-libc) gives read, write and poll over the
// runtime's fd_read, fd_write and poll_oneoff. A WASI program has no signals: no call of its
// is interrupted, and a write to a pipe whose reader is gone fails with EPIPE, which the program
// reports as any other write error. How long a read waits, and whether poll_oneoff truly waits
// on a descriptor, is the runtime's; node's does both.
namespace {

// Whether a call that failed with the current errno is worth making again: it was interrupted,
// or the descriptor is non-blocking and was not ready, in which case this waits until it is.
bool wait_to_retry(int descriptor, short ready_event) noexcept {
    if (errno == EINTR) {
        return true;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    pollfd waiting{descriptor, ready_event, 0};
    while (::poll(&waiting, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::ptrdiff_t descriptor_source::read(char* into, std::size_t capacity) noexcept {
    for (;;) {
        const ssize_t count = ::read(descriptor_, into, capacity);
        if (count >= 0 || !wait_to_retry(descriptor_, POLLIN)) {
            return count;
        }
    }
}

int descriptor_sink::write(const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t count = ::write(descriptor_, bytes, size);
        if (count < 0) {
            if (!wait_to_retry(descriptor_, POLLOUT)) {
                return errno;
            }
            continue;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return 0;
}

#endif

}  // namespace reckon::cli
