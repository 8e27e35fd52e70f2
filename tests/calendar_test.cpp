#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <reckon/calendar.hpp>
#include <string>

#include "plain_models.hpp"

namespace {

using reckon::calendar_date;

calendar_date convert(std::int32_t minutes) {
    calendar_date date{};
    date.minutes = minutes;
    return reckon::to_calendar(date);
}

int weekday_of(const calendar_date& date) {
    for (std::size_t i = 0; i < reckon::day_names.size(); ++i) {
        if (date.day_name == reckon::day_names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// All fields in one string, so that a failure shows the whole record.
std::string fields(const calendar_date& date) {
    return std::to_string(date.year) + "/" + std::to_string(date.month) + " " + date.month_name +
           "/" + std::to_string(date.day) + " " + std::to_string(date.hour) + ":" +
           std::to_string(date.minute) + " " + (date.day_name ? date.day_name : "(none)");
}

struct known_date {
    std::int32_t minutes;
    const char* expected;
};

TEST(ToCalendar, KnownCounts) {
    const known_date cases[] = {
        {518400, "405/1 Amber Candle/1 0:0 Brameth"},  // first minute of year 405
        {583987, "405/2 Wolf's Eye/16 13:7 Siveth"},
        {777600, "405/7 Gold Harvest/1 0:0 Quoneth"},
        {1036799, "405/12 Silver Crown/30 23:59 Voreth"},  // last minute of year 405
        {1036800, "406/1 Amber Candle/1 0:0 Quoneth"},     // three names on at the year's turn
        {1414195199, "3131/12 Silver Crown/30 23:59 Siveth"},
        // Where the 16-bit week sum is negative, the week runs on by the calendar's own rule.
        {0, "404/1 Amber Candle/1 0:0 Voreth"},
        {1440, "404/1 Amber Candle/2 0:0 Siveth"},
        {2147483647, "4546/7 Gold Harvest/9 2:7 Quoneth"},
        // Negative counts give negative fields; the month falls back to the first.
        {-1, "404/1 Amber Candle/1 0:-1 Voreth"},
        {-2147483648, "-3738/1 Amber Candle/-7 -2:-8 Kaleth"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fields(convert(c.minutes)), c.expected) << "minutes " << c.minutes;
    }
}

TEST(ToCalendar, LeavesMinutesAndReturnsTheSameRecord) {
    calendar_date date{};
    date.minutes = 583987;
    calendar_date& result = reckon::to_calendar(date);
    EXPECT_EQ(&result, &date);
    EXPECT_EQ(date.minutes, 583987);
}

TEST(ToCalendar, OverwritesEveryFieldOfAnEarlierUse) {
    calendar_date reused{};
    reused.minutes = 2147483647;
    reckon::to_calendar(reused);
    reused.minutes = 583987;
    EXPECT_EQ(fields(reckon::to_calendar(reused)), fields(convert(583987)));
}

constexpr std::int64_t minutes_per_day = 24 * 60;

bool same_record(const calendar_date& a, const calendar_date& b) {
    return a.minutes == b.minutes && a.year == b.year && a.month == b.month &&
           a.month_name == b.month_name && a.day == b.day && a.day_name == b.day_name &&
           a.hour == b.hour && a.minute == b.minute;
}

// The ranges of the fields: those of the calendar for counts of 0 and above, and the negated
// ones that truncating division gives below 0, where the month is always the first.
bool in_range(const calendar_date& d) {
    const bool names = weekday_of(d) != -1 &&
                       d.month_name == reckon::month_names[static_cast<std::size_t>(d.month - 1)];
    if (d.minutes >= 0) {
        return names && d.year >= 404 && d.year <= 4546 && d.month >= 1 && d.month <= 12 &&
               d.day >= 1 && d.day <= 30 && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 &&
               d.minute <= 59;
    }
    return names && d.year >= -3738 && d.year <= 404 && d.month == 1 && d.day >= -28 &&
           d.day <= 1 && d.hour >= -23 && d.hour <= 0 && d.minute >= -59 && d.minute <= 0;
}

// Whether `next` is the day after `date`: the next day of the month, or the first of the next
// month or year; the weekday one name on, or three at a year's turn.
bool follows(const calendar_date& date, const calendar_date& next) {
    const bool same_year = next.year == date.year;
    const bool next_day =
        same_year ? next.day == date.day + 1 ||
                        (next.day == 1 && date.day == 30 && next.month == date.month + 1)
                  : next.year == date.year + 1 && next.month == 1 && next.day == 1 &&
                        date.month == 12 && date.day == 30;
    const int step = (weekday_of(next) - weekday_of(date) + 7) % 7;
    return next_day && step == (same_year ? 1 : 3);
}

// The fields of `date` as from_calendar takes them, with every other field set to what it
// must not change on a refusal.
calendar_date date_of(int year, int month, int day, int hour, int minute) {
    calendar_date date{};
    date.minutes = -7;
    date.month_name = "unset";
    date.day_name = "unset";
    date.year = static_cast<std::int16_t>(year);
    date.month = static_cast<std::int8_t>(month);
    date.day = static_cast<std::int8_t>(day);
    date.hour = static_cast<std::int8_t>(hour);
    date.minute = static_cast<std::int8_t>(minute);
    return date;
}

TEST(FromCalendar, GivesTheCountAndNamesOfTheFields) {
    const std::int32_t counts[] = {0,       1,       1439,       518399,     518400,    583987,
                                   1036799, 1036800, 1414195199, 2147483520, 2147483647};
    for (const std::int32_t minutes : counts) {
        const calendar_date expected = convert(minutes);
        calendar_date date =
            date_of(expected.year, expected.month, expected.day, expected.hour, expected.minute);
        EXPECT_EQ(reckon::from_calendar(date), reckon::date_fault::none) << minutes;
        EXPECT_TRUE(same_record(date, expected)) << minutes << ": " << fields(date);
    }
}

// Fields that no count from 0 up has, and the first that from_calendar finds wrong; the record
// is left as it was.
TEST(FromCalendar, RefusesFieldsThatNoCountHas) {
    using reckon::date_fault;
    const struct {
        int year, month, day, hour, minute;
        date_fault fault;
    } cases[] = {
        {405, 0, 1, 0, 0, date_fault::month},
        {405, 13, 1, 0, 0, date_fault::month},
        {405, -1, 1, 0, 0, date_fault::month},
        {405, 1, 0, 0, 0, date_fault::day},
        {405, 1, 31, 0, 0, date_fault::day},
        {404, 1, -28, 0, 0, date_fault::day},  // a day of a negative count
        {405, 1, 1, 24, 0, date_fault::hour},
        {404, 1, 1, -1, 0, date_fault::hour},
        {405, 1, 1, 0, 60, date_fault::minute},
        {404, 1, 1, 0, -1, date_fault::minute},  // the fields of count -1
        {403, 12, 30, 23, 59, date_fault::year},
        {-3738, 1, -7, -2, -8, date_fault::year},  // the fields of the smallest count
        {4547, 1, 1, 0, 0, date_fault::year},
        {4546, 7, 9, 2, 8, date_fault::past_last_count},  // the minute after 2147483647
        {4546, 12, 30, 23, 59, date_fault::past_last_count},
        // Fields at the ends of their types, whose plain sum would pass 32 bits.
        {32767, 127, 127, 127, 127, date_fault::year},
        {-32768, -128, -128, -128, -128, date_fault::year},
        {4546, 127, 127, 127, 127, date_fault::month},
        {4546, 12, 30, 127, 127, date_fault::hour},
    };
    for (const auto& c : cases) {
        calendar_date date = date_of(c.year, c.month, c.day, c.hour, c.minute);
        const calendar_date before = date;
        EXPECT_EQ(reckon::from_calendar(date), c.fault)
            << c.year << "/" << c.month << "/" << c.day << " " << c.hour << ":" << c.minute;
        EXPECT_TRUE(same_record(date, before));
    }
}

// A step of months lands on the first minute of its month, across years both ways; a step out
// of the range of counts is refused and leaves the record as it was.
TEST(StepMonths, LandsOnTheFirstMinuteOfTheMonth) {
    using reckon::date_fault;
    const struct {
        int year, month;
        std::int32_t months;
        date_fault fault;
        const char* expected;  // the fields after the step
    } cases[] = {
        {405, 2, 1, date_fault::none, "405/3 Thawbright/1 0:0 Noleth"},
        {405, 12, 1, date_fault::none, "406/1 Amber Candle/1 0:0 Quoneth"},
        {405, 1, -1, date_fault::none, "404/12 Silver Crown/1 0:0 Siveth"},
        {405, 1, -12, date_fault::none, "404/1 Amber Candle/1 0:0 Voreth"},
        {404, 1, 49710, date_fault::none, "4546/7 Gold Harvest/1 0:0 Noleth"},
        {404, 1, 49715, date_fault::past_last_count, "404/1 Amber Candle/9 0:0 Voreth"},
        {404, 1, -1, date_fault::year, "404/1 Amber Candle/9 0:0 Voreth"},
        {4546, 7, 1, date_fault::past_last_count, "4546/7 Amber Candle/9 0:0 Voreth"},
        {4546, 7, 2147483647, date_fault::year, "4546/7 Amber Candle/9 0:0 Voreth"},
        {405, 1, -2147483647 - 1, date_fault::year, "405/1 Amber Candle/9 0:0 Voreth"},
    };
    for (const auto& c : cases) {
        calendar_date date{};
        date.year = static_cast<std::int16_t>(c.year);
        date.month = static_cast<std::int8_t>(c.month);
        date.day = 9;
        date.month_name = reckon::month_names[0];
        date.day_name = reckon::day_names[2];
        EXPECT_EQ(reckon::step_months(date, c.months), c.fault) << c.year << "/" << c.month;
        EXPECT_EQ(fields(date), c.expected) << c.year << "/" << c.month << " + " << c.months;
        if (c.fault == date_fault::none) {
            EXPECT_TRUE(same_record(date, convert(date.minutes)));
        }
    }
}

// Every day of the 32-bit range, at its first and last minute: the record is the calendar's
// plain steps, every field lies in its range, and from day to day among counts of 0 and above
// the week moves on by one name, across month ends too, and by three at a year's turn.
TEST(ToCalendar, EveryDayOfTheRange) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    calendar_date previous{};
    bool have_previous = false;
    for (std::int64_t day = lowest / minutes_per_day; day <= highest / minutes_per_day; ++day) {
        // Minute day * 1440 opens a day of counts of 0 and above and closes one below 0.
        const std::int64_t start = day * minutes_per_day;
        for (const std::int64_t minutes :
             {start - (minutes_per_day - 1), start, start + minutes_per_day - 1}) {
            if (minutes < lowest || minutes > highest) {
                continue;
            }
            const auto count = static_cast<std::int32_t>(minutes);
            const calendar_date date = convert(count);
            if (!same_record(date, reckon::plain::calendar(count)) || !in_range(date)) {
                FAIL() << count << ": " << fields(date) << ", by the plain steps "
                       << fields(reckon::plain::calendar(count));
            }
        }
        if (day < 0) {
            continue;
        }
        const calendar_date date = convert(static_cast<std::int32_t>(start));
        if (have_previous && !follows(previous, date)) {
            FAIL() << fields(previous) << " then " << fields(date);
        }
        previous = date;
        have_previous = true;
    }
}

}  // namespace
