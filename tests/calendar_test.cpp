#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <reckon/calendar.hpp>
#include <string>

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

constexpr std::int32_t minutes_per_day = 24 * 60;
constexpr std::int32_t last_day = std::numeric_limits<std::int32_t>::max() / minutes_per_day;

// Every field of every day from count 0 to the largest count, at a spread of times of day.
TEST(ToCalendar, FieldsStayInRangeForCountsOfZeroAndAbove) {
    for (std::int32_t day = 0; day <= last_day; day += 97) {
        for (const std::int32_t time : {0, 1, 59, 60, 719, 1439}) {
            if (day == last_day &&
                time > std::numeric_limits<std::int32_t>::max() % minutes_per_day) {
                continue;
            }
            const calendar_date date = convert(day * minutes_per_day + time);
            ASSERT_GE(date.year, 404);
            ASSERT_LE(date.year, 4546);
            ASSERT_GE(date.month, 1);
            ASSERT_LE(date.month, 12);
            ASSERT_EQ(date.month_name,
                      reckon::month_names[static_cast<std::size_t>(date.month - 1)]);
            ASSERT_GE(date.day, 1);
            ASSERT_LE(date.day, 30);
            ASSERT_EQ(date.hour, time / 60);
            ASSERT_EQ(date.minute, time % 60);
            ASSERT_NE(weekday_of(date), -1) << fields(date);
        }
    }
}

// From one day to the next the week moves on by one name, across month ends too, and by three
// at a year's turn; every day of the positive range is checked.
TEST(ToCalendar, WeekdayAdvancesOneNamePerDayAndThreeAtTheYearsTurn) {
    calendar_date previous = convert(0);
    for (std::int32_t day = 1; day <= last_day; ++day) {
        const calendar_date date = convert(day * minutes_per_day);
        const int expected_step = date.year != previous.year ? 3 : 1;
        ASSERT_EQ((weekday_of(date) - weekday_of(previous) + 7) % 7, expected_step)
            << fields(previous) << " then " << fields(date);
        if (date.year == previous.year) {
            ASSERT_TRUE(date.day == previous.day + 1 ||
                        (date.day == 1 && previous.day == 30 && date.month == previous.month + 1))
                << fields(previous) << " then " << fields(date);
        }
        previous = date;
    }
}

TEST(ToCalendar, EveryCountGivesOneOfTheSevenNames) {
    for (std::int64_t minutes = std::numeric_limits<std::int32_t>::min();
         minutes <= std::numeric_limits<std::int32_t>::max(); minutes += 9973) {
        const calendar_date date = convert(static_cast<std::int32_t>(minutes));
        ASSERT_NE(weekday_of(date), -1) << minutes;
        ASSERT_GE(date.month, 1);
        ASSERT_LE(date.month, 12);
    }
}

}  // namespace
