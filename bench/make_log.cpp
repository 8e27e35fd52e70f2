// Writes a log-like input for the benchmark, LINES lines:
//   make_log LINES log     13 characters of a clock time, then the minute count of the event:
//                          about forty events a minute, so the counts rise as in a real log
//   make_log LINES random  the same, with counts spread over the whole 32-bit range
//   make_log LINES at      the log's counts alone as "@N" lines, the input of GNU date -f
// Every run writes the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: make_log LINES log|random|at\n", stderr);
        return 2;
    }
    const long lines = std::atol(argv[1]);
    const bool random_counts = std::strcmp(argv[2], "random") == 0;
    const bool at_form = std::strcmp(argv[2], "at") == 0;
    constexpr std::int32_t first_count = 1167974000;  // a minute of year 2657
    std::uint64_t state = 0x2545F4914F6CDD1DULL;      // xorshift64, from a fixed seed
    long millisecond = 0;
    for (long i = 0; i < lines; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        millisecond += static_cast<long>(state % 3000);  // 1.5 s apart on average
        const long second = millisecond / 1000;
        const auto count = random_counts
                               ? static_cast<std::int32_t>(static_cast<std::uint32_t>(state >> 32))
                               : static_cast<std::int32_t>(first_count + second / 60);
        if (at_form) {
            std::printf("@%d\n", count);
        } else {
            std::printf("%02ld:%02ld:%02ld.%03ld %d\n", second / 3600 % 24, second / 60 % 60,
                        second % 60, millisecond % 1000, count);
        }
    }
    return 0;
}
