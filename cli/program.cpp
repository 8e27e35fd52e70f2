#include "program.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace reckon::cli {
namespace {

// The whole message is written in one call, and a pipe takes a write of at most PIPE_BUF bytes
// whole: where many copies of reckon share one standard error, their lines never tear. 512 is
// the least PIPE_BUF that POSIX allows; any reason of the C library fits many times over.
constexpr std::size_t message_size = 512;

}  // namespace

int report(const outcome& result) noexcept {
    if (result.how == outcome::ending::done) {
        return 0;
    }
    const std::string_view what = result.how == outcome::ending::write_failed
                                      ? "reckon: write error: "
                                      : "reckon: read error: ";
    const std::string_view reason = std::strerror(result.error_number);
    char message[message_size];
    char* end = std::copy(what.begin(), what.end(), message);
    // The line feed always fits: a reason too long for the rest is cut short.
    end = std::copy_n(reason.begin(), std::min(reason.size(), message_size - what.size() - 1), end);
    *end++ = '\n';
    descriptor_sink error_stream{standard_error};
    // Nothing more can be done if the message cannot be written either.
    static_cast<void>(error_stream.write(message, static_cast<std::size_t>(end - message)));
    return 1;
}

}  // namespace reckon::cli
