/* The C library's log converter as a filter, for the benchmark: standard input read in chunks
 * of 64 KiB, as a program of someone else's would read a file, each fed to the converter, and
 * its lines written to standard output. Its bytes are the program's; its time is set beside
 * the program's own filter. It reads and writes with read(2) and write(2), as the program does,
 * so that what is compared is the conversion and not stdio's copies. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <reckon/reckon.h>
#include <stdio.h>
#include <unistd.h>

/* The size of each read and feed. */
#define CHUNK_SIZE (64 * 1024)

/* Writes all `size` bytes to the descriptor at `context`; 0, or the errno value of a failure. */
static int write_lines(void* context, const char* bytes, size_t size) {
    const int descriptor = *(const int*)context;
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        if (written > 0) {
            bytes += written;
            size -= (size_t)written;
        }
    }
    return 0;
}

int main(void) {
    static char chunk[CHUNK_SIZE];
    int output = STDOUT_FILENO;
    reckon_log_converter* converter = reckon_log_converter_new(write_lines, &output);
    ssize_t size;
    int failed = 0;
    if (converter == NULL) {
        fputs("feed_log: no memory for the converter\n", stderr);
        return 1;
    }
    while (!failed &&
           ((size = read(STDIN_FILENO, chunk, sizeof chunk)) > 0 || (size < 0 && errno == EINTR))) {
        failed = size > 0 && reckon_log_feed(converter, chunk, (size_t)size) != 0;
    }
    failed = failed || size < 0 || reckon_log_finish(converter) != 0;
    reckon_log_converter_free(converter);
    if (failed) {
        fputs("feed_log: a read or write failed\n", stderr);
        return 1;
    }
    return 0;
}
