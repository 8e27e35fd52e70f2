/* The C library's log converter as a filter, for the benchmark: standard input read in chunks
 * of 64 KiB, as a program of someone else's would read a file, each fed to the converter, and
 * its lines written to standard output. Its bytes are the program's; its time is set beside
 * the program's own filter. */
#include <reckon/reckon.h>
#include <stdio.h>

/* The size of each read and feed. */
#define CHUNK_SIZE (64 * 1024)

static int write_lines(void *context, const char *bytes, size_t size) {
    return fwrite(bytes, 1, size, (FILE *)context) == size ? 0 : 1;
}

int main(void) {
    static char chunk[CHUNK_SIZE];
    reckon_log_converter *converter = reckon_log_converter_new(write_lines, stdout);
    size_t size;
    int failed = 0;
    if (converter == NULL) {
        fputs("feed_log: no memory for the converter\n", stderr);
        return 1;
    }
    while (!failed && (size = fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        failed = reckon_log_feed(converter, chunk, size) != 0;
    }
    failed = failed || ferror(stdin) || reckon_log_finish(converter) != 0;
    reckon_log_converter_free(converter);
    if (fflush(stdout) != 0 || failed) {
        fputs("feed_log: a read or write failed\n", stderr);
        return 1;
    }
    return 0;
}
