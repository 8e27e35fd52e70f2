/*
 * Checks the long and short date lines in two ways: against fixed expected texts, and against
 * models that format the same fields with snprintf. The small helpers turn a minute count into a
 * date and a date into a string, so that each test compares whole lines, line feed included. Dates
 * come either from a converted count or from fields set directly, which reaches values that no
 * conversion gives.
 */
#include "line_forms.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "plain_models.hpp"

namespace {

using reckon::calendar_date;

std::string long_form(const calendar_date& date) {
    char line[reckon::cli::long_form_room];
    // The string takes its length from the writer's result, so the buffer needs no terminating
    // zero. Braces evaluate left to right, and the string is built only after the line has been
    // written.
    return {line, reckon::cli::write_long_form(line, date)};
}

std::string short_form(const calendar_date& date) {
    char line[reckon::cli::short_form_room];
    return {line, reckon::cli::write_short_form(line, date)};
}

calendar_date converted(std::int32_t minutes) {
    calendar_date date{};
    date.minutes = minutes;
    return reckon::to_calendar(date);
}

TEST(LineForms, WriteTheExampleLines) {
    EXPECT_EQ(long_form(converted(583987)), "13:07 Siveth, 16 of Wolf's Eye, 405.\n");
    // Division truncates toward zero, so the remainders keep the sign: the day of the year is
    // -188, which gives month count -6, named as the first month, and day -8 + 1 = -7.
    EXPECT_EQ(long_form(converted(INT32_MIN)), "-2:-8 Kaleth, -7 of Amber Candle, -3738.\n");
    EXPECT_EQ(short_form(converted(583987)), "405/02/16 13:07 Siveth\n");
    EXPECT_EQ(short_form(converted(INT32_MAX)), "4546/07/09 02:07 Quoneth\n");
    EXPECT_EQ(short_form(converted(-1)), "404/01/01 00:-1 Voreth\n");
}

// Whatever the fields hold, even values no count produces: the widest texts fit the sizes.
TEST(LineForms, MatchPrintfForAnyFieldValues) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> small(std::numeric_limits<std::int8_t>::min(),
                                             std::numeric_limits<std::int8_t>::max());
    std::uniform_int_distribution<int> wide(std::numeric_limits<std::int16_t>::min(),
                                            std::numeric_limits<std::int16_t>::max());
    const int extremes[] = {-128, -100, -99, -10, -9, -1, 0, 1, 9, 10, 99, 100, 127};
    for (int i = 0; i < 100000; ++i) {
        calendar_date date{};
        const bool edge = i < 2000;
        // The factor 258 carries the small extremes out to the ends of 16 bits: 127 becomes 32766,
        // while -128 gives -33024, which the cast wraps to 32512.
        date.year = static_cast<std::int16_t>(edge ? extremes[i % 13] * (i % 3 == 0 ? 258 : 1)
                                                   : wide(random));
        date.month = static_cast<std::int8_t>(edge ? extremes[(i / 13) % 13] : small(random));
        date.day = static_cast<std::int8_t>(edge ? extremes[(i / 7) % 13] : small(random));
        date.hour = static_cast<std::int8_t>(edge ? extremes[(i / 3) % 13] : small(random));
        date.minute = static_cast<std::int8_t>(edge ? extremes[(i / 11) % 13] : small(random));
        // 12 and 7 share no factor, so every pair of month and day names comes up within 84
        // rounds.
        date.month_name = reckon::month_names[static_cast<std::size_t>(i) % 12];
        date.day_name = reckon::day_names[static_cast<std::size_t>(i) % 7];
        ASSERT_EQ(long_form(date), reckon::plain::long_form(date));
        ASSERT_EQ(short_form(date), reckon::plain::short_form(date));
    }
    calendar_date widest{};
    widest.year = INT16_MIN;
    widest.month = widest.day = widest.hour = widest.minute = INT8_MIN;
    widest.month_name = reckon::month_names[11];  // "Silver Crown"
    widest.day_name = reckon::day_names[5];       // "Quoneth"
    EXPECT_EQ(long_form(widest).size(), reckon::cli::long_form_size);
    EXPECT_EQ(short_form(widest).size(), reckon::cli::short_form_size);
}

// The years about each end of the written years' table, and of the widths of "%3d" and "%d":
// the table holds every year of [-4999, 4999], and any other is written digit by digit.
TEST(LineForms, MatchPrintfForYearsAboutEachEdge) {
    const int years[] = {INT16_MIN, -10000, -9999, -5000, -4999, -3738, -1000, -999,  -100,
                         -99,       -10,    -9,    -1,    0,     1,     9,     10,    99,
                         100,       999,    1000,  4546,  4999,  5000,  9999,  10000, INT16_MAX};
    for (const int year : years) {
        calendar_date date = converted(583987);
        date.year = static_cast<std::int16_t>(year);
        EXPECT_EQ(long_form(date), reckon::plain::long_form(date)) << "year " << year;
        EXPECT_EQ(short_form(date), reckon::plain::short_form(date)) << "year " << year;
    }
}

TEST(LineForms, MatchPrintfForConvertedCounts) {
    // The counter is 64 bits wide because the last step goes past INT32_MAX. As 65535 * 65537 is
    // 2^32 - 1, the 65536 counts include both ends of the range.
    for (std::int64_t minutes = INT32_MIN; minutes <= INT32_MAX; minutes += 65537) {
        const calendar_date date = converted(static_cast<std::int32_t>(minutes));
        ASSERT_EQ(long_form(date), reckon::plain::long_form(date));
        ASSERT_EQ(short_form(date), reckon::plain::short_form(date));
    }
}

}  // namespace
