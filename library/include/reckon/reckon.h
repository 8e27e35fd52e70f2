/* reckon's C interface: the reckoning calendar both ways, the two line forms of the reckon
 * program, its count text rule and its filter, for C and for every language that calls C.
 *
 * The calendar: twelve named months of thirty days, days of 24 hours, hours of 60 minutes,
 * and a week of seven named days. Minute count 0 is 00:00 on day 1 of the first month of year
 * 404; counts are signed 32-bit values.
 *
 * The header is C99 and C++ alike. Each function is safe to call from any thread at any time,
 * except that one log converter must not be used by two threads at once; nothing here keeps
 * state between calls but a converter, and two converters never meet. No function aborts or
 * prints: what can fail says so by its return value. A pointer that a function does not say
 * may be NULL must point at what the function says: anything else, NULL included, is
 * undefined, as in the C library. */
#ifndef RECKON_RECKON_H
#define RECKON_RECKON_H

#include <reckon/reckon_export.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A minute count and the calendar fields it stands for, as the C++ reckon::calendar_date. The
 * ranges hold for counts of 0 and above. */
typedef struct reckon_date {
    int32_t minutes;
    const char* month_name; /* one of the twelve month names, a zero-terminated text */
    const char* day_name;   /* one of the seven weekday names */
    int16_t year;           /* [404, 4546] */
    int8_t month;           /* [1, 12] */
    int8_t day;             /* [1, 30] */
    int8_t hour;            /* [0, 23] */
    int8_t minute;          /* [0, 59] */
} reckon_date;

/* Fills every field of *date but minutes from date->minutes and returns date. Accepts every
 * count. A negative count's fields come from truncating division, whose remainders are
 * negative: its minute and hour count down from 0, its day from 1 and its year from 404 (-1
 * gives 00:-1 on day 1 of 404), and its month is always 1. The names stay valid for the life
 * of the program. */
RECKON_API reckon_date* reckon_to_calendar(reckon_date* date);

/* What reckon_from_calendar finds wrong with a date: the first field, in the record's order,
 * outside its range, or fields within their ranges that are past the largest count. */
typedef enum reckon_date_fault {
    RECKON_DATE_NAMES_A_COUNT = 0,
    RECKON_DATE_BAD_YEAR = 1,       /* not from 404 to 4546 */
    RECKON_DATE_BAD_MONTH = 2,      /* not from 1 to 12 */
    RECKON_DATE_BAD_DAY = 3,        /* not from 1 to 30 */
    RECKON_DATE_BAD_HOUR = 4,       /* not from 0 to 23 */
    RECKON_DATE_BAD_MINUTE = 5,     /* not from 0 to 59 */
    RECKON_DATE_PAST_LAST_COUNT = 6 /* after 02:07 on day 9 of Gold Harvest, 4546 */
} reckon_date_fault;

/* The inverse of reckon_to_calendar over the counts from 0 to 2147483647: if such a count has
 * the year, month, day, hour and minute of *date, sets minutes to it and both names, and
 * returns RECKON_DATE_NAMES_A_COUNT (0); otherwise leaves *date as it was and returns what is
 * wrong. Negative counts are outside its domain, since their fields do not name them (0 and
 * -43200 have the same five), so a field with a negative part is refused. */
RECKON_API reckon_date_fault reckon_from_calendar(reckon_date* date);

/* A sentence that says what `fault` means, such as "the month is not from 1 to 12", with no
 * full stop; "no such fault" for a value that is none of the enumeration's. */
RECKON_API const char* reckon_date_fault_text(int fault);

/* The count of the `size` bytes at `text`, read by the program's count text rule, as strtol
 * with base 0 would read them, saturated to the 32-bit range: white space skipped (space, tab,
 * line feed, vertical tab, form feed, carriage return), one optional sign, then "0x" or "0X"
 * for hexadecimal, a leading 0 for octal, decimal otherwise, up to the first byte that is not
 * a digit of the base. A text without digits, the empty one included, reads as 0. Needs no
 * terminating zero, and reads no byte past `size` (a zero byte before it ends the digits like
 * any other). `text` may be NULL when `size` is 0. */
RECKON_API int32_t reckon_read_count(const char* text, size_t size);

/* The most bytes a line of each form takes, its line feed and a terminating zero included. */
#define RECKON_LONG_FORM_SIZE 50
#define RECKON_SHORT_FORM_SIZE 36

/* Each writes the line of its form for `minutes`, its line feed included, exactly as the
 * program writes it, into `buffer`, with snprintf's contract: at most `size` bytes, a
 * terminating zero included, are written (none if `size` is 0, and then `buffer` may be NULL);
 * the length of the whole line, without the zero, is returned. The line is whole if that is
 * less than `size`; otherwise it was cut, and return value + 1 bytes hold it.
 *   long form, the program's line for an argument: "13:07 Siveth, 16 of Wolf's Eye, 405.\n"
 *   short form, its line for a line of a log:      "405/02/16 13:07 Siveth\n" */
RECKON_API size_t reckon_long_form(int32_t minutes, char* buffer, size_t size);
RECKON_API size_t reckon_short_form(int32_t minutes, char* buffer, size_t size);

/* The log converter: a log fed in chunks of any size, from 1 byte on, gives exactly the bytes
 * that `reckon < log` writes on Linux, whatever the chunks: one short-form line for each line
 * of the log, whose count text starts at its fourteenth byte, and for each 79 bytes of a
 * longer line. It sees bytes, never a text-mode stream, on every platform: on Windows too a
 * carriage return is a byte of the line and each line goes out with a line feed alone.
 *
 * Its output goes to `write`, called with the `context` given at creation, a block of whole
 * lines at a time. It returns 0 when it took all `size` bytes, and any other value when it
 * failed: the converter then writes nothing more, and that value is what the call that wrote,
 * and every later feed or finish, returns. */
typedef int (*reckon_write_function)(void* context, const char* bytes, size_t size);

typedef struct reckon_log_converter reckon_log_converter;

/* A converter of its own for one log at a time, with about 160 KiB of state; NULL if there is
 * no memory for it. */
RECKON_API reckon_log_converter* reckon_log_converter_new(reckon_write_function write,
                                                          void* context);

/* Converts the `size` bytes at `bytes` (NULL if `size` is 0), the next of the log; before it
 * returns, the lines of every whole line and 79-byte piece fed so far have been written.
 * Returns 0, or the failure value of `write`. */
RECKON_API int reckon_log_feed(reckon_log_converter* converter, const char* bytes, size_t size);

/* Ends the log: writes the line of what is left after the last line feed, if anything is, as
 * the program does at the end of its input. The converter then takes a new log. Returns 0, or
 * the failure value of `write`. */
RECKON_API int reckon_log_finish(reckon_log_converter* converter);

/* Frees the converter at any point of a log, without writing anything more. NULL is ignored. */
RECKON_API void reckon_log_converter_free(reckon_log_converter* converter);

/* The version of the library, such as "1.4.0". */
RECKON_API const char* reckon_version(void);

#ifdef __cplusplus
}
#endif

#endif
