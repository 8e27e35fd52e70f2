#include "streams.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace reckon::cli {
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

ssize_t descriptor_source::read(char* into, std::size_t capacity) noexcept {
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

}  // namespace reckon::cli
