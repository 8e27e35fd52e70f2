/* A program of someone else's, in C99, that uses the installed C library through
 * <reckon/reckon.h> alone: the calendar both ways and the refusals of the inverse, the count text
 * rule, both line forms with snprintf's contract, and the log converter over one log fed in
 * chunks of many sizes, with a write function that fails and converters freed in the middle of a
 * log. The lines it expects are the bytes that the reckon program writes. It prints what it
 * checked and ends with "c consumer: all checks passed", or names every check that failed and
 * exits with 1. */
#include <limits.h>
#include <reckon/reckon.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(__cplusplus) || !defined(__STDC_VERSION__) || __STDC_VERSION__ != 199901L
#error "this program is C99, and compiled as C99"
#endif

/* A text literal and its size, zero bytes within it included. */
#define TEXT(literal) literal, sizeof(literal) - 1
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

static unsigned long failures;

static void failed(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    fputs("FAILED: ", stdout);
    vprintf(format, arguments);
    fputs("\n", stdout);
    va_end(arguments);
    ++failures;
}

/* Memory for the test itself; without it there is nothing to check. */
static void* allocated(size_t size) {
    void* memory = malloc(size == 0 ? 1 : size);
    if (memory == NULL) {
        fputs("c consumer: out of memory\n", stdout);
        exit(2);
    }
    return memory;
}

/* `size` bytes for a message, the unprintable ones as C escapes, into `text` (at least 4 *
 * size + 1 bytes). */
static const char* escaped(const char* bytes, size_t size, char* text) {
    char* end = text;
    size_t at;
    for (at = 0; at < size; ++at) {
        const unsigned char byte = (unsigned char)bytes[at];
        if (byte == '\n') {
            end += sprintf(end, "\\n");
        } else if (byte == '\r') {
            end += sprintf(end, "\\r");
        } else if (byte < 0x20 || byte >= 0x7f || byte == '\\') {
            end += sprintf(end, "\\%03o", byte);
        } else {
            *end++ = (char)byte;
        }
    }
    *end = '\0';
    return text;
}

/* ---- The calendar both ways ---- */

/* A count, the fields and names that reckon_to_calendar gives it, and what reckon_from_calendar
 * makes of those fields: the count back (for counts from 0 up the same count) or the refusal.
 * A negative count's fields do not name it: -43200 has the fields of 0. */
typedef struct calendar_case {
    int32_t minutes;
    int year, month, day, hour, minute;
    const char* month_name;
    const char* day_name;
    reckon_date_fault fault;
    int32_t back;
} calendar_case;

static const calendar_case calendar_cases[] = {
    {0, 404, 1, 1, 0, 0, "Amber Candle", "Voreth", RECKON_DATE_NAMES_A_COUNT, 0},
    {1, 404, 1, 1, 0, 1, "Amber Candle", "Voreth", RECKON_DATE_NAMES_A_COUNT, 1},
    {59, 404, 1, 1, 0, 59, "Amber Candle", "Voreth", RECKON_DATE_NAMES_A_COUNT, 59},
    {60, 404, 1, 1, 1, 0, "Amber Candle", "Voreth", RECKON_DATE_NAMES_A_COUNT, 60},
    {1439, 404, 1, 1, 23, 59, "Amber Candle", "Voreth", RECKON_DATE_NAMES_A_COUNT, 1439},
    {1440, 404, 1, 2, 0, 0, "Amber Candle", "Siveth", RECKON_DATE_NAMES_A_COUNT, 1440},
    {10079, 404, 1, 7, 23, 59, "Amber Candle", "Kaleth", RECKON_DATE_NAMES_A_COUNT, 10079},
    {10080, 404, 1, 8, 0, 0, "Amber Candle", "Voreth", RECKON_DATE_NAMES_A_COUNT, 10080},
    {43199, 404, 1, 30, 23, 59, "Amber Candle", "Siveth", RECKON_DATE_NAMES_A_COUNT, 43199},
    {43200, 404, 2, 1, 0, 0, "Wolf's Eye", "Noleth", RECKON_DATE_NAMES_A_COUNT, 43200},
    {129599, 404, 3, 30, 23, 59, "Thawbright", "Brameth", RECKON_DATE_NAMES_A_COUNT, 129599},
    {302399, 404, 7, 30, 23, 59, "Gold Harvest", "Kaleth", RECKON_DATE_NAMES_A_COUNT, 302399},
    {518399, 404, 12, 30, 23, 59, "Silver Crown", "Noleth", RECKON_DATE_NAMES_A_COUNT, 518399},
    {518400, 405, 1, 1, 0, 0, "Amber Candle", "Brameth", RECKON_DATE_NAMES_A_COUNT, 518400},
    {583987, 405, 2, 16, 13, 7, "Wolf's Eye", "Siveth", RECKON_DATE_NAMES_A_COUNT, 583987},
    {1036799, 405, 12, 30, 23, 59, "Silver Crown", "Voreth", RECKON_DATE_NAMES_A_COUNT, 1036799},
    {1036800, 406, 1, 1, 0, 0, "Amber Candle", "Quoneth", RECKON_DATE_NAMES_A_COUNT, 1036800},
    {1414195199, 3131, 12, 30, 23, 59, "Silver Crown", "Siveth", RECKON_DATE_NAMES_A_COUNT,
     1414195199},
    {2147483646, 4546, 7, 9, 2, 6, "Gold Harvest", "Quoneth", RECKON_DATE_NAMES_A_COUNT,
     2147483646},
    {INT32_MAX, 4546, 7, 9, 2, 7, "Gold Harvest", "Quoneth", RECKON_DATE_NAMES_A_COUNT, INT32_MAX},
    {-1, 404, 1, 1, 0, -1, "Amber Candle", "Voreth", RECKON_DATE_BAD_MINUTE, 0},
    {-60, 404, 1, 1, -1, 0, "Amber Candle", "Voreth", RECKON_DATE_BAD_HOUR, 0},
    {-1440, 404, 1, 0, 0, 0, "Amber Candle", "Kaleth", RECKON_DATE_BAD_DAY, 0},
    {-43200, 404, 1, 1, 0, 0, "Amber Candle", "Brameth", RECKON_DATE_NAMES_A_COUNT, 0},
    {-518400, 403, 1, 1, 0, 0, "Amber Candle", "Noleth", RECKON_DATE_BAD_YEAR, 0},
    {-583987, 403, 1, -14, -13, -7, "Amber Candle", "Kaleth", RECKON_DATE_BAD_YEAR, 0},
    {INT32_MIN, -3738, 1, -7, -2, -8, "Amber Candle", "Kaleth", RECKON_DATE_BAD_YEAR, 0},
};

static int same_text(const char* name, const char* expected) {
    return name != NULL && strcmp(name, expected) == 0;
}

static void check_calendar(void) {
    size_t at;
    for (at = 0; at < COUNT_OF(calendar_cases); ++at) {
        const calendar_case* c = &calendar_cases[at];
        reckon_date date;
        reckon_date back;
        reckon_date_fault fault;
        memset(&date, 0, sizeof date);
        date.minutes = c->minutes;
        if (reckon_to_calendar(&date) != &date) {
            failed("reckon_to_calendar(%ld) returned another record", (long)c->minutes);
        }
        if (date.minutes != c->minutes || date.year != c->year || date.month != c->month ||
            date.day != c->day || date.hour != c->hour || date.minute != c->minute ||
            !same_text(date.month_name, c->month_name) || !same_text(date.day_name, c->day_name)) {
            failed(
                "reckon_to_calendar(%ld) gave %ld: %d-%d-%d %d:%d %s %s, not %d-%d-%d %d:%d %s %s",
                (long)c->minutes, (long)date.minutes, date.year, date.month, date.day, date.hour,
                date.minute, date.month_name ? date.month_name : "(null)",
                date.day_name ? date.day_name : "(null)", c->year, c->month, c->day, c->hour,
                c->minute, c->month_name, c->day_name);
            continue;
        }
        /* The inverse reads the five fields alone: the count and names it is given are noise. */
        back = date;
        back.minutes = -7;
        back.month_name = NULL;
        back.day_name = NULL;
        fault = reckon_from_calendar(&back);
        if (fault != c->fault) {
            failed("reckon_from_calendar of the fields of %ld returned %d, not %d",
                   (long)c->minutes, (int)fault, (int)c->fault);
        } else if (fault == RECKON_DATE_NAMES_A_COUNT) {
            reckon_date named;
            memset(&named, 0, sizeof named);
            named.minutes = c->back;
            reckon_to_calendar(&named);
            if (back.minutes != c->back || !same_text(back.month_name, named.month_name) ||
                !same_text(back.day_name, named.day_name) || back.year != date.year ||
                back.month != date.month || back.day != date.day || back.hour != date.hour ||
                back.minute != date.minute) {
                failed("reckon_from_calendar of the fields of %ld gave %ld (%s, %s), not %ld",
                       (long)c->minutes, (long)back.minutes,
                       back.month_name ? back.month_name : "(null)",
                       back.day_name ? back.day_name : "(null)", (long)c->back);
            }
        } else if (back.minutes != -7 || back.month_name != NULL || back.day_name != NULL) {
            failed("reckon_from_calendar changed the record of %ld that it refused",
                   (long)c->minutes);
        }
        printf("%11ld  %5d/%02d/%02d %02d:%02d  %-12s %-7s  %s %ld\n", (long)c->minutes, date.year,
               date.month, date.day, date.hour, date.minute, date.month_name, date.day_name,
               fault == RECKON_DATE_NAMES_A_COUNT ? "back:" : "refused:",
               fault == RECKON_DATE_NAMES_A_COUNT ? (long)back.minutes : (long)fault);
    }
}

/* Fields that name no count, and what reckon_from_calendar says of them: the first field out of
 * its range in the record's order (year, month, day, hour, minute), else a date after the last
 * count. */
typedef struct refusal_case {
    int year, month, day, hour, minute;
    reckon_date_fault fault;
} refusal_case;

static const refusal_case refusal_cases[] = {
    {405, 0, 16, 13, 7, RECKON_DATE_BAD_MONTH},
    {405, 13, 16, 13, 7, RECKON_DATE_BAD_MONTH},
    {405, -1, 16, 13, 7, RECKON_DATE_BAD_MONTH},
    {405, INT8_MIN, 16, 13, 7, RECKON_DATE_BAD_MONTH},
    {405, INT8_MAX, 16, 13, 7, RECKON_DATE_BAD_MONTH},
    {405, 2, 0, 13, 7, RECKON_DATE_BAD_DAY},
    {405, 2, 31, 13, 7, RECKON_DATE_BAD_DAY},
    {405, 2, -1, 13, 7, RECKON_DATE_BAD_DAY},
    {405, 2, 16, 24, 7, RECKON_DATE_BAD_HOUR},
    {405, 2, 16, -1, 7, RECKON_DATE_BAD_HOUR},
    {405, 2, 16, 13, 60, RECKON_DATE_BAD_MINUTE},
    {405, 2, 16, 13, -1, RECKON_DATE_BAD_MINUTE},
    {403, 12, 30, 23, 59, RECKON_DATE_BAD_YEAR},
    {4547, 1, 1, 0, 0, RECKON_DATE_BAD_YEAR},
    {-404, 1, 1, 0, 0, RECKON_DATE_BAD_YEAR},
    {INT16_MIN, 1, 1, 0, 0, RECKON_DATE_BAD_YEAR},
    {INT16_MAX, 1, 1, 0, 0, RECKON_DATE_BAD_YEAR},
    /* the first field out of its range is the one told */
    {403, 13, 31, 24, 60, RECKON_DATE_BAD_YEAR},
    {405, 13, 31, 24, 60, RECKON_DATE_BAD_MONTH},
    {405, 12, 31, 24, 60, RECKON_DATE_BAD_DAY},
    {405, 12, 30, 24, 60, RECKON_DATE_BAD_HOUR},
    {4547, 7, 9, 2, 7, RECKON_DATE_BAD_YEAR},
    {4546, 7, 9, 2, 60, RECKON_DATE_BAD_MINUTE},
    /* fields in their ranges, after 02:07 on day 9 of Gold Harvest, 4546 */
    {4546, 7, 9, 2, 8, RECKON_DATE_PAST_LAST_COUNT},
    {4546, 7, 9, 3, 0, RECKON_DATE_PAST_LAST_COUNT},
    {4546, 7, 10, 0, 0, RECKON_DATE_PAST_LAST_COUNT},
    {4546, 8, 1, 0, 0, RECKON_DATE_PAST_LAST_COUNT},
    {4546, 12, 30, 23, 59, RECKON_DATE_PAST_LAST_COUNT},
};

static void check_refusals(void) {
    static const char untouched_month[] = "untouched month";
    static const char untouched_day[] = "untouched day";
    size_t at;
    int fault;
    for (at = 0; at < COUNT_OF(refusal_cases); ++at) {
        const refusal_case* c = &refusal_cases[at];
        reckon_date date;
        reckon_date_fault fault_found;
        memset(&date, 0, sizeof date);
        date.minutes = 583987;
        date.month_name = untouched_month;
        date.day_name = untouched_day;
        date.year = (int16_t)c->year;
        date.month = (int8_t)c->month;
        date.day = (int8_t)c->day;
        date.hour = (int8_t)c->hour;
        date.minute = (int8_t)c->minute;
        fault_found = reckon_from_calendar(&date);
        if (fault_found != c->fault) {
            failed("reckon_from_calendar(%d-%d-%d %d:%d) returned %d, not %d", c->year, c->month,
                   c->day, c->hour, c->minute, (int)fault_found, (int)c->fault);
        }
        if (date.minutes != 583987 || date.month_name != untouched_month ||
            date.day_name != untouched_day || date.year != c->year || date.month != c->month ||
            date.day != c->day || date.hour != c->hour || date.minute != c->minute) {
            failed("reckon_from_calendar(%d-%d-%d %d:%d) changed the record it refused", c->year,
                   c->month, c->day, c->hour, c->minute);
        }
        printf("refused %6d/%02d/%02d %02d:%02d  %d  %s\n", c->year, c->month, c->day, c->hour,
               c->minute, (int)fault_found, reckon_date_fault_text(fault_found));
    }

    /* Each fault has a sentence of its own, without a full stop; other values have one too. */
    for (fault = RECKON_DATE_NAMES_A_COUNT; fault <= RECKON_DATE_PAST_LAST_COUNT; ++fault) {
        const char* text = reckon_date_fault_text(fault);
        int other;
        if (text == NULL || text[0] == '\0' || text[strlen(text) - 1] == '.' ||
            strcmp(text, "no such fault") == 0) {
            failed("reckon_date_fault_text(%d) is \"%s\"", fault, text ? text : "(null)");
            continue;
        }
        for (other = RECKON_DATE_NAMES_A_COUNT; other < fault; ++other) {
            if (strcmp(text, reckon_date_fault_text(other)) == 0) {
                failed("reckon_date_fault_text(%d) and (%d) are both \"%s\"", other, fault, text);
            }
        }
    }
    if (!same_text(reckon_date_fault_text(RECKON_DATE_BAD_MONTH),
                   "the month is not from 1 to 12")) {
        failed("reckon_date_fault_text(RECKON_DATE_BAD_MONTH) is \"%s\"",
               reckon_date_fault_text(RECKON_DATE_BAD_MONTH));
    }
    {
        static const int none[] = {RECKON_DATE_PAST_LAST_COUNT + 1, -1, 255, 256, INT_MIN, INT_MAX};
        size_t index;
        for (index = 0; index < COUNT_OF(none); ++index) {
            if (!same_text(reckon_date_fault_text(none[index]), "no such fault")) {
                failed("reckon_date_fault_text(%d) is not \"no such fault\"", none[index]);
            }
        }
    }
}

/* ---- The count text rule ---- */

/* A text of `size` bytes, which need not end in a zero byte, and its count. */
typedef struct count_case {
    const char* text;
    size_t size;
    int32_t count;
} count_case;

static const count_case count_cases[] = {
    {TEXT("583987"), 583987},
    {"583987", 3, 583},
    {"5839870", 6, 583987},
    {"2147483648", 9, 214748364},
    {"0x10", 3, 1},
    {"0x10", 2, 0},
    {TEXT("12\00034"), 12},
    {TEXT("\00012"), 0},
    {TEXT("7\n8"), 7},
    {TEXT("1\r"), 1},
    {TEXT("12 34"), 12},
    /* bases */
    {TEXT("0x1F"), 31},
    {TEXT("0X1f"), 31},
    {TEXT("0x"), 0},
    {TEXT("0xg"), 0},
    {TEXT("017"), 15},
    {TEXT("08"), 0},
    {TEXT("0778"), 63},
    {TEXT("000000000000000000000000000042"), 34},
    /* signs and white space */
    {TEXT("-42"), -42},
    {TEXT("+42"), 42},
    {TEXT("-0"), 0},
    {TEXT(" \t\n\v\f\r7"), 7},
    {TEXT(" - 5"), 0},
    {TEXT("--5"), 0},
    {TEXT("+-5"), 0},
    {TEXT("-"), 0},
    {TEXT("   "), 0},
    {TEXT("abc"), 0},
    /* saturated to the 32-bit range */
    {TEXT("2147483647"), INT32_MAX},
    {TEXT("2147483648"), INT32_MAX},
    {TEXT("99999999999999999999"), INT32_MAX},
    {TEXT("0x7fffffff"), INT32_MAX},
    {TEXT("0xFFFFFFFF"), INT32_MAX},
    {TEXT("0xffffffffffffffffff"), INT32_MAX},
    {TEXT("-2147483648"), INT32_MIN},
    {TEXT("-2147483649"), INT32_MIN},
    {TEXT("-99999999999999999999"), INT32_MIN},
    {TEXT("-0x80000000"), INT32_MIN},
    {TEXT("-0x7FFFFFFF"), -2147483647},
};

static void check_count_texts(void) {
    size_t at;
    char shown[4 * 40 + 1];
    if (reckon_read_count(NULL, 0) != 0) {
        failed("reckon_read_count(NULL, 0) is not 0");
    }
    for (at = 0; at < COUNT_OF(count_cases); ++at) {
        const count_case* c = &count_cases[at];
        /* The text alone, in a block of its own size: a byte read past it is outside the block. */
        char* text = allocated(c->size);
        int32_t count;
        memcpy(text, c->text, c->size);
        count = reckon_read_count(text, c->size);
        escaped(c->text, c->size, shown);
        if (count != c->count) {
            failed("reckon_read_count(\"%s\", %lu) is %ld, not %ld", shown, (unsigned long)c->size,
                   (long)count, (long)c->count);
        }
        printf("count text \"%s\" of %lu bytes: %ld\n", shown, (unsigned long)c->size, (long)count);
        free(text);
    }
}

/* ---- The line forms ---- */

/* A count and the program's lines for it: for an argument, and for a line of a log. */
typedef struct lines_case {
    int32_t minutes;
    const char* long_form;
    const char* short_form;
} lines_case;

static const lines_case lines_cases[] = {
    {0, "00:00 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 00:00 Voreth\n"},
    {1, "00:01 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 00:01 Voreth\n"},
    {1439, "23:59 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 23:59 Voreth\n"},
    {1440, "00:00 Siveth, 2 of Amber Candle, 404.\n", "404/01/02 00:00 Siveth\n"},
    {10080, "00:00 Voreth, 8 of Amber Candle, 404.\n", "404/01/08 00:00 Voreth\n"},
    {43200, "00:00 Noleth, 1 of Wolf's Eye, 404.\n", "404/02/01 00:00 Noleth\n"},
    {518399, "23:59 Noleth, 30 of Silver Crown, 404.\n", "404/12/30 23:59 Noleth\n"},
    {518400, "00:00 Brameth, 1 of Amber Candle, 405.\n", "405/01/01 00:00 Brameth\n"},
    {583987, "13:07 Siveth, 16 of Wolf's Eye, 405.\n", "405/02/16 13:07 Siveth\n"},
    {1036799, "23:59 Voreth, 30 of Silver Crown, 405.\n", "405/12/30 23:59 Voreth\n"},
    {1036800, "00:00 Quoneth, 1 of Amber Candle, 406.\n", "406/01/01 00:00 Quoneth\n"},
    {1414195199, "23:59 Siveth, 30 of Silver Crown, 3131.\n", "3131/12/30 23:59 Siveth\n"},
    {INT32_MAX, "02:07 Quoneth, 9 of Gold Harvest, 4546.\n", "4546/07/09 02:07 Quoneth\n"},
    {-1, "00:-1 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 00:-1 Voreth\n"},
    {-59, "00:-59 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 00:-59 Voreth\n"},
    {-61, "-1:-1 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 -1:-1 Voreth\n"},
    {-1439, "-23:-59 Voreth, 1 of Amber Candle, 404.\n", "404/01/01 -23:-59 Voreth\n"},
    {-1441, "00:-1 Kaleth, 0 of Amber Candle, 404.\n", "404/01/00 00:-1 Kaleth\n"},
    {-518400, "00:00 Noleth, 1 of Amber Candle, 403.\n", "403/01/01 00:00 Noleth\n"},
    {-583987, "-13:-7 Kaleth, -14 of Amber Candle, 403.\n", "403/01/-14 -13:-7 Kaleth\n"},
    {INT32_MIN, "-2:-8 Kaleth, -7 of Amber Candle, -3738.\n", "-3738/01/-7 -2:-8 Kaleth\n"},
};

typedef size_t (*form_writer)(int32_t minutes, char* buffer, size_t size);

/* The bytes after a buffer, which a writer must never touch. */
#define GUARD '#'
#define GUARDED 8

/* One form's line for `minutes` with every size of buffer from 0 to one more than the line
 * needs, and the form's largest: at most `size` bytes written, the line cut where it does not
 * fit and always ended by a zero byte, the length of the whole line returned. Says what was
 * wrong with the first size that was. */
static void check_form(const char* form, form_writer write, size_t largest, int32_t minutes,
                       const char* line) {
    const size_t length = strlen(line);
    char buffer[RECKON_LONG_FORM_SIZE + GUARDED];
    char got[4 * RECKON_LONG_FORM_SIZE + 1];
    char expected[4 * RECKON_LONG_FORM_SIZE + 1];
    size_t size;
    size_t returned = write(minutes, NULL, 0);
    if (returned != length) {
        failed("%s(%ld, NULL, 0) returned %lu, not %lu", form, (long)minutes,
               (unsigned long)returned, (unsigned long)length);
    }
    if (length + 1 > largest) {
        failed("%s(%ld): a line of %lu bytes, beyond its size %lu", form, (long)minutes,
               (unsigned long)length, (unsigned long)largest);
        return;
    }
    for (size = 0; size <= largest; ++size) {
        const size_t kept = size == 0 ? 0 : (size - 1 < length ? size - 1 : length);
        size_t at = size;
        if (size > length + 1 && size != largest) {
            continue;
        }
        memset(buffer, GUARD, sizeof buffer);
        returned = write(minutes, buffer, size);
        while (at < sizeof buffer && buffer[at] == GUARD) {
            ++at;
        }
        if (returned != length) {
            failed("%s(%ld, buffer, %lu) returned %lu, not %lu", form, (long)minutes,
                   (unsigned long)size, (unsigned long)returned, (unsigned long)length);
        } else if (size != 0 && (memcmp(buffer, line, kept) != 0 || buffer[kept] != '\0')) {
            failed("%s(%ld, buffer, %lu) wrote \"%s\", not \"%s\" and a zero byte", form,
                   (long)minutes, (unsigned long)size, escaped(buffer, size, got),
                   escaped(line, kept, expected));
        } else if (at != sizeof buffer) {
            failed("%s(%ld, buffer, %lu) wrote byte %lu, past the buffer", form, (long)minutes,
                   (unsigned long)size, (unsigned long)at);
        } else {
            continue;
        }
        return;
    }
}

static void check_lines(void) {
    size_t at;
    for (at = 0; at < COUNT_OF(lines_cases); ++at) {
        const lines_case* c = &lines_cases[at];
        check_form("reckon_long_form", reckon_long_form, RECKON_LONG_FORM_SIZE, c->minutes,
                   c->long_form);
        check_form("reckon_short_form", reckon_short_form, RECKON_SHORT_FORM_SIZE, c->minutes,
                   c->short_form);
        printf("%11ld  %s%13s%s", (long)c->minutes, c->short_form, "", c->long_form);
    }
}

/* ---- The log converter ---- */

/* The converter's write function, gathering what it is given: each call a block of whole lines.
 * It takes `room` bytes in all and fails the write that would go past them with `failure`. */
typedef struct sink {
    char* bytes;
    size_t size;
    size_t capacity;
    size_t room;
    int failure;
    int failed;
    unsigned long calls_after_failure;
    unsigned long blocks_not_whole_lines;
} sink;

static void sink_open(sink* s) {
    memset(s, 0, sizeof *s);
    s->room = (size_t)-1;
}

static void sink_close(sink* s) {
    free(s->bytes);
    s->bytes = NULL;
}

static int sink_write(void* context, const char* bytes, size_t size) {
    sink* s = context;
    if (s->failed) {
        ++s->calls_after_failure;
        return s->failure;
    }
    if (size != 0 && bytes[size - 1] != '\n') {
        ++s->blocks_not_whole_lines;
    }
    if (size > s->room - s->size) {
        s->failed = 1;
        return s->failure;
    }
    if (size > s->capacity - s->size) {
        size_t capacity = s->capacity == 0 ? 4096 : s->capacity;
        char* grown;
        while (capacity - s->size < size) {
            capacity *= 2;
        }
        grown = allocated(capacity);
        if (s->size != 0) {
            memcpy(grown, s->bytes, s->size);
        }
        free(s->bytes);
        s->bytes = grown;
        s->capacity = capacity;
    }
    memcpy(s->bytes + s->size, bytes, size);
    s->size += size;
    return 0;
}

/* The log, made of runs of texts; each text gives the lines after it, the reckon program's
 * bytes for it alone, since a piece's line depends on its bytes alone. Each text is whole
 * pieces: lines, or pieces of 79 bytes of a longer line. */
typedef struct log_entry {
    const char* text;
    size_t size;
    int times;
    const char* lines;
} log_entry;

static const log_entry log_entries[] = {
    /* runs of one minute, as a log has them */
    {TEXT("08:00:00 [in]583987\n"), 40, "405/02/16 13:07 Siveth\n"},
    {TEXT("08:00:01 [in]583988\n"), 39, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:02 [up]583988\n"), 1, "405/02/16 13:08 Siveth\n"},
    /* the count text of the line before, and more */
    {TEXT("08:00:03 [in]5839880\n"), 2, "415/04/06 11:20 Quoneth\n"},
    {TEXT("08:00:03 [in]583988\r\n"), 3, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:03 [in]583988 \n"), 1, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:04 [in]583988\0007\n"), 2, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:04 [in]58398\n"), 1, "404/02/11 13:18 Brameth\n"},
    /* signs, white space, bases */
    {TEXT("08:00:05 [in]-583988\n"), 1, "403/01/-14 -13:-8 Kaleth\n"},
    {TEXT("08:00:05 [in] \t583988\n"), 1, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:05 [in]0x8e934\n"), 1, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:05 [in]02164464\n"), 1, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:06 [in]+583988\n"), 1, "405/02/16 13:08 Siveth\n"},
    {TEXT("08:00:06 [in]99999999999\n"), 1, "4546/07/09 02:07 Quoneth\n"},
    {TEXT("08:00:06 [in]-2147483649\n"), 1, "-3738/01/-7 -2:-8 Kaleth\n"},
    /* lines of 1, 12, 13, 14, 15 bytes */
    {TEXT("\n"), 2, "404/01/01 00:00 Voreth\n"},
    {TEXT("99999999999\n"), 1, "404/01/01 00:00 Voreth\n"},
    {TEXT("999999999999\n"), 1, "404/01/01 00:00 Voreth\n"},
    {TEXT("9999999999999\n"), 1, "404/01/01 00:00 Voreth\n"},
    {TEXT("99999999999997\n"), 1, "404/01/01 00:07 Voreth\n"},
    /* carriage returns and zero bytes: bytes like any other */
    {TEXT("\r\n"), 1, "404/01/01 00:00 Voreth\n"},
    {TEXT("12:00\r00 [cr]42\n"), 1, "404/01/01 00:42 Voreth\n"},
    {TEXT("12:00:00 [cr]\r42\n"), 1, "404/01/01 00:42 Voreth\n"},
    {TEXT("\0\0\0\0\0\0\0\0\0\0\0\0\00042\n"), 1, "404/01/01 00:42 Voreth\n"},
    {TEXT("12:00:00 [nu]\00042\n"), 1, "404/01/01 00:00 Voreth\n"},
    {TEXT("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\n"), 1, "404/01/01 00:00 Voreth\n"},
    /* lines of 79 bytes and longer, in pieces of 79 */
    {TEXT("12:00:01 [lg]1036800..........................................................\n"), 1,
     "406/01/01 00:00 Quoneth\n"},
    {TEXT("12:00:01 [lg]1036801..........................................................."
          "\n"),
     1, "406/01/01 00:01 Quoneth\n404/01/01 00:00 Voreth\n"},
    {TEXT("12:00:01 [lg]1036802..........................................................."
          ".\n"),
     1, "406/01/01 00:02 Quoneth\n404/01/01 00:00 Voreth\n"},
    {TEXT("12:00:01 [lg]                                                            123456"
          "789\n"),
     1, "404/03/26 17:36 Siveth\n404/01/01 00:00 Voreth\n"},
    {TEXT("12:00:01 [lg]1414195199........................................................"
          "13:00:00 [p2]2147483647........................................................"
          "13:00:00 [p3]518400\n"),
     1, "3131/12/30 23:59 Siveth\n4546/07/09 02:07 Quoneth\n405/01/01 00:00 Brameth\n"},
    {TEXT("12:00:01 [lg]43200............................................................."
          "..............................................................................."
          "\n"),
     1, "404/02/01 00:00 Noleth\n404/01/01 00:00 Voreth\n404/01/01 00:00 Voreth\n"},
    {TEXT("12:00:01 [lg]999999999999999999999999999999999999999999999999999999999999999999"
          "\n"),
     1, "4546/07/09 02:07 Quoneth\n404/01/01 00:00 Voreth\n"},
    {TEXT("12:00:01 [lg]42...............................................................\r"
          "\n"),
     1, "404/01/01 00:42 Voreth\n404/01/01 00:00 Voreth\n"},
    /* a busy minute, over more than one block of input and of output */
    {TEXT("09:15:00 [bz]1414195199\n"), 6001, "3131/12/30 23:59 Siveth\n"},
    {TEXT("09:15:01 [bz]1414195200\n"), 1, "3132/01/01 00:00 Pileth\n"},
    /* the last line, without a line feed */
    {TEXT("23:59:59 [zz]2147483647"), 1, "4546/07/09 02:07 Quoneth\n"},
};

static char* log_text; /* a block of its own size, as a caller's buffer may be */
static size_t log_size;
static char* log_lines; /* what `reckon < log` writes */
static size_t log_lines_size;

static void make_log(void) {
    size_t at;
    char* text_end;
    char* lines_end;
    for (at = 0; at < COUNT_OF(log_entries); ++at) {
        log_size += log_entries[at].size * (size_t)log_entries[at].times;
        log_lines_size += strlen(log_entries[at].lines) * (size_t)log_entries[at].times;
    }
    log_text = text_end = allocated(log_size);
    log_lines = lines_end = allocated(log_lines_size);
    for (at = 0; at < COUNT_OF(log_entries); ++at) {
        const log_entry* entry = &log_entries[at];
        const size_t lines_size = strlen(entry->lines);
        int time;
        for (time = 0; time < entry->times; ++time) {
            memcpy(text_end, entry->text, entry->size);
            text_end += entry->size;
            memcpy(lines_end, entry->lines, lines_size);
            lines_end += lines_size;
        }
    }
}

/* Whether `s` holds `size` bytes that are those of `expected`; if not, says where they differ,
 * with the lines there, as the failure of `what`. */
static int holds(const sink* s, const char* expected, size_t size, const char* what) {
    size_t at = 0;
    size_t start;
    size_t got_end;
    size_t expected_end;
    char got_text[4 * 80 + 1];
    char expected_text[4 * 80 + 1];
    const char* got = s->size != 0 ? s->bytes : "";
    if (s->size == size && (size == 0 || memcmp(got, expected, size) == 0)) {
        return 1;
    }
    while (at < s->size && at < size && got[at] == expected[at]) {
        ++at;
    }
    start = at;
    while (start > 0 && expected[start - 1] != '\n') {
        --start;
    }
    for (got_end = start; got_end < s->size && got_end - start < 80; ++got_end) {
        if (got[got_end] == '\n') {
            ++got_end;
            break;
        }
    }
    for (expected_end = start; expected_end < size && expected_end - start < 80; ++expected_end) {
        if (expected[expected_end] == '\n') {
            ++expected_end;
            break;
        }
    }
    failed("%s: %lu bytes written where %lu are due; at byte %lu \"%s\", not \"%s\"", what,
           (unsigned long)s->size, (unsigned long)size, (unsigned long)start,
           escaped(got + start, got_end - start, got_text),
           escaped(expected + start, expected_end - start, expected_text));
    return 0;
}

/* A source of chunk sizes: all of one size, or pseudo-random ones from 0 to `largest` (a feed
 * of 0 bytes with a null pointer among them) from a linear congruential generator of a fixed
 * seed, the same in every run. */
typedef struct chunking {
    const char* name;
    size_t size;    /* the one size, or 0 */
    size_t largest; /* the largest pseudo-random size */
    uint32_t seed;
} chunking;

static size_t next_chunk(const chunking* c, uint32_t* state) {
    if (c->size != 0) {
        return c->size;
    }
    *state = *state * 1103515245u + 12345u;
    return (size_t)(*state >> 8) % (c->largest + 1);
}

/* Where the lines of the whole pieces among log_text[from, to) end in log_lines, given where
 * those of the pieces before `from` end (`due`) and how many bytes of an unfinished piece there
 * were (`*piece`). A piece ends at a line feed or at its 79th byte. */
static size_t due_after(size_t from, size_t to, size_t due, size_t* piece) {
    size_t at;
    for (at = from; at < to; ++at) {
        ++*piece;
        if (log_text[at] == '\n' || *piece == 79) {
            *piece = 0;
            while (log_lines[due] != '\n') {
                ++due;
            }
            ++due;
        }
    }
    return due;
}

/* The log fed to a new converter in chunks, checked after every feed: before a feed returns,
 * the lines of every whole piece fed so far have been written, and nothing more. */
static void check_chunks(const chunking* c) {
    sink s;
    reckon_log_converter* converter;
    uint32_t state = c->seed;
    size_t at = 0;
    size_t due = 0;
    size_t checked = 0;
    size_t piece = 0;
    unsigned long feeds = 0;
    int fed = 1; /* every feed took its bytes and wrote what was due */
    int status;
    char what[120];
    sink_open(&s);
    converter = reckon_log_converter_new(sink_write, &s);
    if (converter == NULL) {
        failed("reckon_log_converter_new returned NULL");
        return;
    }
    while (at < log_size) {
        size_t size = next_chunk(c, &state);
        if (size > log_size - at) {
            size = log_size - at;
        }
        status = reckon_log_feed(converter, size == 0 ? NULL : log_text + at, size);
        ++feeds;
        due = due_after(at, at + size, due, &piece);
        at += size;
        /* Only what came since the last feed is new; what came before was checked then. */
        if (status != 0 || s.size != due ||
            (due > checked && memcmp(s.bytes + checked, log_lines + checked, due - checked) != 0)) {
            sprintf(what, "the log in %s, after %lu bytes", c->name, (unsigned long)at);
            if (status != 0) {
                failed("%s: reckon_log_feed returned %d", what, status);
            } else {
                holds(&s, log_lines, due, what);
            }
            fed = 0;
            break;
        }
        checked = due;
    }
    if (fed) {
        status = reckon_log_finish(converter);
        sprintf(what, "the log in %s", c->name);
        if (status != 0) {
            failed("%s: reckon_log_finish returned %d", what, status);
        } else if (holds(&s, log_lines, log_lines_size, what)) {
            printf("log of %lu bytes in %s (%lu feeds): %lu bytes, as the program writes them\n",
                   (unsigned long)log_size, c->name, feeds, (unsigned long)s.size);
        }
    }
    if (s.blocks_not_whole_lines != 0) {
        failed("the log in %s: %lu writes of a block that is not whole lines", c->name,
               s.blocks_not_whole_lines);
    }
    reckon_log_converter_free(converter);
    sink_close(&s);
}

/* Two converters at once, fed in turn in chunks of different sizes: each gives the log's lines,
 * since two converters never meet. */
static void check_two_converters(void) {
    sink sinks[2];
    reckon_log_converter* converters[2];
    static const size_t chunk_sizes[2] = {7, 79};
    size_t at[2] = {0, 0};
    int index;
    for (index = 0; index < 2; ++index) {
        sink_open(&sinks[index]);
        converters[index] = reckon_log_converter_new(sink_write, &sinks[index]);
        if (converters[index] == NULL) {
            failed("reckon_log_converter_new returned NULL");
        }
    }
    while (converters[0] != NULL && converters[1] != NULL &&
           (at[0] < log_size || at[1] < log_size)) {
        for (index = 0; index < 2; ++index) {
            size_t size = chunk_sizes[index];
            if (size > log_size - at[index]) {
                size = log_size - at[index];
            }
            if (reckon_log_feed(converters[index], log_text + at[index], size) != 0) {
                failed("two converters: a feed failed");
            }
            at[index] += size;
        }
    }
    for (index = 0; index < 2; ++index) {
        if (converters[index] != NULL) {
            if (reckon_log_finish(converters[index]) != 0) {
                failed("two converters: a finish failed");
            }
            holds(&sinks[index], log_lines, log_lines_size,
                  index == 0 ? "the first of two converters" : "the second of two converters");
        }
        reckon_log_converter_free(converters[index]);
        sink_close(&sinks[index]);
    }
    printf("two converters fed in turn: each wrote the log's lines\n");
}

/* A write function that fails: the call during which it failed returns its value, and so does
 * every call after it, the next log's too, and the converter calls it no more. What it took
 * before stays the log's first lines. */
typedef struct failure_case {
    const char* name;
    int failure;
    long room; /* the bytes it takes before it fails; if negative, the whole output less -room */
} failure_case;

static const failure_case failure_cases[] = {
    {"the first write fails", 28, 0},
    {"a write in the middle of the log fails", 28, 40000},
    {"a write fails with a negative value", -1, 40000},
    {"the last line's write fails, at finish", 28, -1},
};

static void check_failing_writes(void) {
    size_t index;
    for (index = 0; index < COUNT_OF(failure_cases); ++index) {
        const failure_case* c = &failure_cases[index];
        sink s;
        reckon_log_converter* converter;
        size_t at = 0;
        int after_log = 0;
        int status = 0;
        sink_open(&s);
        s.failure = c->failure;
        s.room = c->room >= 0 ? (size_t)c->room : log_lines_size - (size_t)-c->room;
        converter = reckon_log_converter_new(sink_write, &s);
        if (converter == NULL) {
            failed("reckon_log_converter_new returned NULL");
            sink_close(&s);
            continue;
        }
        /* The log in chunks of 4096 bytes and its finish, then a feed and a finish of more. */
        for (;;) {
            const int before = s.failed;
            int expected;
            if (at < log_size) {
                const size_t size = log_size - at < 4096 ? log_size - at : 4096;
                status = reckon_log_feed(converter, log_text + at, size);
                at += size;
            } else if (after_log == 0 || after_log == 2) {
                status = reckon_log_finish(converter);
                ++after_log;
            } else if (after_log == 1) {
                status = reckon_log_feed(converter, log_text, 100);
                ++after_log;
            } else {
                break;
            }
            expected = s.failed ? c->failure : 0;
            if (status != expected) {
                failed("%s: a call %s returned %d, not %d", c->name,
                       !s.failed ? "before the failure"
                       : before  ? "after the failure"
                                 : "during which it failed",
                       status, expected);
                break;
            }
        }
        if (!s.failed) {
            failed("%s: the write function was never made to fail", c->name);
        }
        if (s.calls_after_failure != 0) {
            failed("%s: the converter wrote %lu times after the write failed", c->name,
                   s.calls_after_failure);
        }
        if (s.size != 0 && memcmp(s.bytes, log_lines, s.size) != 0) {
            failed("%s: the %lu bytes written before are not the log's first lines", c->name,
                   (unsigned long)s.size);
        }
        printf("%s: feed and finish return %d; %lu bytes written before\n", c->name, status,
               (unsigned long)s.size);
        reckon_log_converter_free(converter);
        sink_close(&s);
    }
}

/* Small logs that show how a log ends: a script of feeds and finishes, and the lines. */
typedef enum step_kind { END, FEED, FINISH } step_kind;

typedef struct step {
    step_kind kind;
    const char* bytes; /* NULL for a feed of 0 bytes */
    size_t size;
} step;

#define FEED_TEXT(literal) \
    { FEED, TEXT(literal) }
#define FEED_NOTHING \
    { FEED, NULL, 0 }
#define FINISH_LOG \
    { FINISH, NULL, 0 }

typedef struct ending_case {
    const char* name;
    step steps[5];
    const char* lines;
} ending_case;

static const ending_case ending_cases[] = {
    {"a log of nothing", {FINISH_LOG}, ""},
    {"a feed of nothing", {FEED_NOTHING, FEED_NOTHING, FINISH_LOG}, ""},
    {"a lone line feed", {FEED_TEXT("\n"), FINISH_LOG}, "404/01/01 00:00 Voreth\n"},
    {"a piece carried over feeds",
     {FEED_TEXT("12345678901"), FEED_TEXT("23"), FEED_NOTHING, FEED_TEXT("583987\n"), FINISH_LOG},
     "405/02/16 13:07 Siveth\n"},
    {"a last piece without a line feed",
     {FEED_TEXT("12345678901235"), FINISH_LOG},
     "404/01/01 00:05 Voreth\n"},
    {"a last piece of 79 bytes: nothing left for finish",
     {FEED_TEXT("1234567890123583987............................................................"),
      FINISH_LOG},
     "405/02/16 13:07 Siveth\n"},
    /* The last piece lies where a longer one lay: only its own bytes are its count. */
    {"a short last piece where a long one was",
     {FEED_TEXT("1234567890123583987000\n"), FEED_TEXT("12345678901235"), FINISH_LOG},
     "1530/07/07 12:40 Kaleth\n404/01/01 00:05 Voreth\n"},
    /* After finish a log starts anew, with nothing of the last one's unfinished piece. */
    {"a new log after finish",
     {FEED_TEXT("12345678901235"), FINISH_LOG, FEED_TEXT("839870\n"), FINISH_LOG},
     "404/01/01 00:05 Voreth\n404/01/01 00:00 Voreth\n"},
    {"finish twice",
     {FEED_TEXT("12345678901235"), FINISH_LOG, FINISH_LOG},
     "404/01/01 00:05 Voreth\n"},
};

static void check_endings(void) {
    size_t index;
    for (index = 0; index < COUNT_OF(ending_cases); ++index) {
        const ending_case* c = &ending_cases[index];
        const step* at;
        sink s;
        reckon_log_converter* converter;
        sink_open(&s);
        converter = reckon_log_converter_new(sink_write, &s);
        if (converter == NULL) {
            failed("reckon_log_converter_new returned NULL");
            sink_close(&s);
            continue;
        }
        for (at = c->steps; at < c->steps + COUNT_OF(c->steps) && at->kind != END; ++at) {
            /* Each feed from a block of its own size, so that a byte read past it is not there. */
            char* bytes = at->bytes == NULL ? NULL : allocated(at->size);
            int status;
            if (bytes != NULL) {
                memcpy(bytes, at->bytes, at->size);
            }
            status = at->kind == FEED ? reckon_log_feed(converter, bytes, at->size)
                                      : reckon_log_finish(converter);
            free(bytes);
            if (status != 0) {
                failed("%s: a call returned %d", c->name, status);
            }
        }
        if (holds(&s, c->lines, strlen(c->lines), c->name)) {
            size_t lines = 0;
            size_t byte;
            for (byte = 0; byte < s.size; ++byte) {
                lines += s.bytes[byte] == '\n';
            }
            printf("%s: %lu lines\n", c->name, (unsigned long)lines);
        }
        reckon_log_converter_free(converter);
        sink_close(&s);
    }
}

/* Converters freed in the middle of a log (the sanitizers' leak check holds them to it), after a
 * failed write, and never fed; and NULL, which is ignored. */
static void check_freeing(void) {
    sink s;
    reckon_log_converter* converter;
    size_t at;
    sink_open(&s);
    converter = reckon_log_converter_new(sink_write, &s);
    if (converter != NULL) {
        /* 100,000 bytes and 37 more in chunks of 4096: the last piece is unfinished. */
        for (at = 0; at + 4096 <= 100000; at += 4096) {
            reckon_log_feed(converter, log_text + at, 4096);
        }
        reckon_log_feed(converter, log_text + at, 100000 - at + 37);
        reckon_log_converter_free(converter);
    }
    s.size = 0;
    s.room = 100;
    s.failure = 5;
    converter = reckon_log_converter_new(sink_write, &s);
    if (converter != NULL) {
        if (reckon_log_feed(converter, log_text, 5000) != 5) {
            failed("a converter whose write failed did not say so");
        }
        reckon_log_converter_free(converter);
    }
    reckon_log_converter_free(reckon_log_converter_new(sink_write, &s));
    reckon_log_converter_free(NULL);
    sink_close(&s);
    printf("converters freed in the middle of a log, after a failure, and unused\n");
}

int main(void) {
    static const chunking chunkings[] = {
        {"one feed", (size_t)-1, 0, 0},
        {"chunks of 1 byte", 1, 0, 0},
        {"chunks of 7 bytes", 7, 0, 0},
        {"chunks of 79 bytes", 79, 0, 0},
        {"chunks of 4096 bytes", 4096, 0, 0},
        {"chunks of 0 to 200 bytes", 0, 200, 1},
        {"chunks of 0 to 9000 bytes", 0, 9000, 2},
    };
    size_t index;
    const char* version = reckon_version();

    if (version == NULL || version[0] == '\0') {
        failed("reckon_version() is empty");
        version = "";
    }
#ifdef RECKON_EXPECTED_VERSION
    if (strcmp(version, RECKON_EXPECTED_VERSION) != 0) {
        failed("reckon_version() is \"%s\", not the package's \"%s\"", version,
               RECKON_EXPECTED_VERSION);
    }
#endif
    printf("c consumer of reckon %s\n", version);

    check_calendar();
    check_refusals();
    check_count_texts();
    check_lines();

    make_log();
    for (index = 0; index < COUNT_OF(chunkings); ++index) {
        check_chunks(&chunkings[index]);
    }
    check_two_converters();
    check_failing_writes();
    check_endings();
    check_freeing();
    free(log_text);
    free(log_lines);

    if (failures != 0) {
        printf("c consumer: %lu checks failed\n", failures);
        return 1;
    }
    printf("c consumer: all checks passed\n");
    return 0;
}
