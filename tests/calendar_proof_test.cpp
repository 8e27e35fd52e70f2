// to_calendar takes its fields from tables indexed by remainders; here its conversion is held to
// the calendar's plain steps, the divisions as they are defined, for every minute count of the
// signed 32-bit range. The conversion is compiled into this test, optimised even in a Debug
// build, so that the whole range takes seconds; to_calendar itself, as the library was built,
// is held to them on a subset that still meets every minute of the day and every day of the
// year on both sides of 0, so that it looks up every entry of the tables. Each count from 0 up
// is also taken back from its five fields, by the inverse, to the count and its names. Where the
// whole range would take too long (under an emulator or the sanitizers, but not under a WASI
// runtime), or where the build leaves the whole range to the native build (RECKON_PROOF_EVERY_COUNT
// off), the conversion is checked on that subset only.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numeric>
#include <reckon/calendar.hpp>
#include <vector>
#if RECKON_PROOF_THREADS
#include <thread>
#endif

#include "conversion.hpp"
#include "emulator.hpp"
#include "plain_models.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define RECKON_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define RECKON_UNDER_SANITIZER 1
#endif
#endif
#ifndef RECKON_UNDER_SANITIZER
#define RECKON_UNDER_SANITIZER 0
#endif

namespace {

using reckon::calendar_date;

constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t minutes_per_day = 24 * 60;
constexpr std::int64_t days_per_year = 360;

// The subset: every stride-th count from the lowest. A stride with no factor in common with the
// minutes of a day passes through every minute of the day in each run of that many counts, and
// it is well below a day, so that it also meets every day of every year.
constexpr std::int64_t subset_stride = 1021;
static_assert(std::gcd(subset_stride, minutes_per_day) == 1 && subset_stride < minutes_per_day);

// Why the conversion is checked on the subset only, or nullptr where it is checked everywhere.
const char* why_not_every_count() {
    // A WASI runtime compiles the program to machine code as it loads it: the whole range,
    // in the one thread that a WASI program has, takes some two and a half minutes.
    if (reckon::testing::under_emulator && !reckon::testing::wasi_program) {
        return "the conversion is checked on every 1021st count only: this runs under the "
               "build's emulator";
    }
    if (!RECKON_PROOF_EVERY_COUNT) {
        return "the conversion is checked on every 1021st count only: this build was configured "
               "with RECKON_PROOF_EVERY_COUNT=OFF";
    }
    if (RECKON_UNDER_SANITIZER) {
        return "the conversion is checked on every 1021st count only: this runs under the "
               "sanitizers";
    }
    return nullptr;
}

bool same_record(const calendar_date& a, const calendar_date& b) {
    return a.minutes == b.minutes && a.year == b.year && a.month == b.month &&
           a.month_name == b.month_name && a.day == b.day && a.day_name == b.day_name &&
           a.hour == b.hour && a.minute == b.minute;
}

// What one worker found over its share of the counts.
struct share {
    std::int64_t first_difference = highest + 1;  // none while above the range
    // Which minutes of the day and days of the year its counts met, each on both sides of 0.
    std::array<bool, 2 * minutes_per_day> minutes_met{};
    std::array<bool, 2 * days_per_year> days_met{};
};

// Whether the inverse takes the fields of `converted`, a count of 0 or more, back to it.
template <reckon::date_fault (*invert)(calendar_date&) noexcept>
bool inverse_gives_back(const calendar_date& converted) {
    calendar_date fields{};
    fields.year = converted.year;
    fields.month = converted.month;
    fields.day = converted.day;
    fields.hour = converted.hour;
    fields.minute = converted.minute;
    return invert(fields) == reckon::date_fault::none && same_record(fields, converted);
}

template <calendar_date& (*convert)(calendar_date&) noexcept,
          reckon::date_fault (*invert)(calendar_date&) noexcept>
void check_share(std::int64_t first, std::int64_t last, std::int64_t stride, share& result) {
    for (std::int64_t minutes = first; minutes <= last; minutes += stride) {
        const auto count = static_cast<std::int32_t>(minutes);
        calendar_date date{};
        date.minutes = count;
        convert(date);
        if (!same_record(date, reckon::plain::calendar(count)) ||
            (count >= 0 && !inverse_gives_back<invert>(date))) {
            result.first_difference = minutes;
            return;
        }
        if (stride > 1) {
            const std::int64_t below = minutes < 0 ? 1 : 0;
            const std::int64_t magnitude = minutes < 0 ? -minutes : minutes;
            const std::int64_t minute_of_day = magnitude % minutes_per_day;
            const std::int64_t day_of_year = magnitude / minutes_per_day % days_per_year;
            result.minutes_met[static_cast<std::size_t>(below * minutes_per_day + minute_of_day)] =
                true;
            result.days_met[static_cast<std::size_t>(below * days_per_year + day_of_year)] = true;
        }
    }
}

// Runs `convert` on every stride-th count of the range, spread over the machine's cores where
// the platform has threads (a WASI program has one), and reports the first count whose record
// differs from the plain steps' and, for a subset, whether it met every minute of the day and every
// day of the year on both sides of 0.
template <calendar_date& (*convert)(calendar_date&) noexcept,
          reckon::date_fault (*invert)(calendar_date&) noexcept>
void check_against_plain_steps(std::int64_t stride) {
    const std::int64_t steps = (highest - lowest) / stride + 1;
#if RECKON_PROOF_THREADS
    const std::int64_t workers = std::max(1U, std::thread::hardware_concurrency());
#else
    const std::int64_t workers = 1;
#endif
    const std::int64_t steps_per_worker = (steps + workers - 1) / workers;
    std::vector<share> shares(static_cast<std::size_t>(workers));
#if RECKON_PROOF_THREADS
    std::vector<std::thread> threads;
#endif
    for (std::int64_t i = 0; i < workers; ++i) {
        const std::int64_t first = lowest + i * steps_per_worker * stride;
        const std::int64_t last = std::min(highest, first + (steps_per_worker - 1) * stride);
        share& result = shares[static_cast<std::size_t>(i)];
#if RECKON_PROOF_THREADS
        threads.emplace_back(check_share<convert, invert>, first, last, stride, std::ref(result));
#else
        check_share<convert, invert>(first, last, stride, result);
#endif
    }
#if RECKON_PROOF_THREADS
    for (std::thread& thread : threads) {
        thread.join();
    }
#endif
    share all;
    for (const share& part : shares) {
        all.first_difference = std::min(all.first_difference, part.first_difference);
        for (std::size_t i = 0; i < all.minutes_met.size(); ++i) {
            all.minutes_met[i] = all.minutes_met[i] || part.minutes_met[i];
        }
        for (std::size_t i = 0; i < all.days_met.size(); ++i) {
            all.days_met[i] = all.days_met[i] || part.days_met[i];
        }
    }
    if (all.first_difference <= highest) {
        const auto count = static_cast<std::int32_t>(all.first_difference);
        calendar_date date{};
        date.minutes = count;
        convert(date);
        const calendar_date plain = reckon::plain::calendar(count);
        if (count >= 0 && !inverse_gives_back<invert>(date)) {
            FAIL() << "count " << count << ": its fields do not give it back";
        }
        FAIL() << "count " << count << ": " << date.year << "/" << int{date.month} << "/"
               << int{date.day} << " " << int{date.hour} << ":" << int{date.minute} << " "
               << date.day_name << ", by the plain steps " << plain.year << "/" << int{plain.month}
               << "/" << int{plain.day} << " " << int{plain.hour} << ":" << int{plain.minute} << " "
               << plain.day_name;
    }
    if (stride > 1) {
        const auto met = [](bool was) { return was; };
        EXPECT_TRUE(std::all_of(all.minutes_met.begin(), all.minutes_met.end(), met));
        EXPECT_TRUE(std::all_of(all.days_met.begin(), all.days_met.end(), met));
    }
}

TEST(ToCalendar, ItsConversionGivesThePlainStepsForEveryCountAndTheInverseTakesThemBack) {
    const char* const reason = why_not_every_count();
    if (reason != nullptr) {
        std::printf("note: %s\n", reason);
    }
    check_against_plain_steps<reckon::detail::convert_by_tables, reckon::detail::count_by_fields>(
        reason != nullptr ? subset_stride : 1);
}

TEST(ToCalendar, GivesThePlainStepsForASubsetThatMeetsEveryTableEntry) {
    check_against_plain_steps<reckon::to_calendar, reckon::from_calendar>(subset_stride);
}

}  // namespace
