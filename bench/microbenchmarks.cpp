// Microbenchmarks of the parts on the path of one count. Each works through a fixed set of
// inputs, folds every result into a digest, and checks that digest against one made the plain
// way (strtol, snprintf), so that no work is optimised away and no fast path is wrong.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <reckon/calendar.hpp>
#include <string>
#include <vector>

#include "count_text.hpp"
#include "line_forms.hpp"

namespace {

constexpr std::size_t input_count = 4096;

std::uint64_t fold(std::uint64_t digest, std::uint64_t value) {
    return (digest ^ value) * 0x100000001B3ULL;
}

// A cheap digest of a line of 16 bytes or more: its length and its first and last eight bytes.
// The tests check every byte; this only has to notice a line that went wrong or went missing.
std::uint64_t fold_text(std::uint64_t digest, const char* first, const char* last) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, first, sizeof head);
    std::memcpy(&tail, last - sizeof tail, sizeof tail);
    return fold(fold(fold(digest, static_cast<std::uint64_t>(last - first)), head), tail);
}

// Every 1021st count from 0 up: a stride prime to the minutes of a day, which meets every
// minute of the day and every day of the year.
std::vector<std::int32_t> strided_counts() {
    std::vector<std::int32_t> result;
    for (std::int64_t m = 0; m <= INT32_MAX; m += 1021) {
        result.push_back(static_cast<std::int32_t>(m));
    }
    return result;
}

// Counts as a log has them (rising, in one year) or spread over the whole range.
std::vector<std::int32_t> counts(bool spread) {
    std::vector<std::int32_t> result;
    std::uint64_t state = 88172645463325252ULL;
    for (std::size_t i = 0; i < input_count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        result.push_back(spread ? static_cast<std::int32_t>(state)
                                : static_cast<std::int32_t>(1167974000 + i / 40));
    }
    return result;
}

reckon::calendar_date converted(std::int32_t minutes) {
    reckon::calendar_date date{};
    date.minutes = minutes;
    return reckon::to_calendar(date);
}

void check(benchmark::State& state, std::uint64_t digest, std::uint64_t expected,
           std::size_t items = input_count) {
    if (digest != expected) {
        state.SkipWithError("digest differs from the plain computation");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
}

// The counts of each benchmark of the calendar: a log's (0), spread over the whole range (1),
// every 1021st from 0 up (2).
std::vector<std::int32_t> calendar_counts(std::int64_t kind) {
    return kind == 2 ? strided_counts() : counts(kind != 0);
}

std::uint64_t digest_of(const reckon::calendar_date& d) {
    return fold(fold(fold(0, static_cast<std::uint64_t>(d.year * 400 + d.month * 31 + d.day)),
                     static_cast<std::uint64_t>(d.hour * 60 + d.minute)),
                reinterpret_cast<std::uintptr_t>(d.day_name) ^
                    reinterpret_cast<std::uintptr_t>(d.month_name) ^
                    static_cast<std::uint32_t>(d.minutes));
}

void to_calendar(benchmark::State& state) {
    const std::vector<std::int32_t> minutes = calendar_counts(state.range(0));
    std::uint64_t digest = 0;
    for (auto _ : state) {
        digest = 0;
        for (const std::int32_t m : minutes) {
            digest += digest_of(converted(m));
        }
        benchmark::DoNotOptimize(digest);
    }
    std::uint64_t expected = 0;
    for (const std::int32_t m : minutes) {
        expected += digest_of(converted(m));
    }
    check(state, digest, expected, minutes.size());  // guards the loop only
}
BENCHMARK(to_calendar)->Arg(0)->Arg(1)->Arg(2)->ArgName("counts");

// The inverse, from the fields of the same counts (those from 0 up), each record set as a
// caller sets it: cleared, and its five fields set.
struct five_fields {
    std::int16_t year;
    std::int8_t month, day, hour, minute;
};

void from_calendar(benchmark::State& state) {
    std::vector<five_fields> fields;
    for (const std::int32_t m : calendar_counts(state.range(0))) {
        const reckon::calendar_date date = converted(m);
        fields.push_back({date.year, date.month, date.day, date.hour, date.minute});
    }
    std::uint64_t digest = 0;
    for (auto _ : state) {
        digest = 0;
        for (const five_fields& asked : fields) {
            reckon::calendar_date date{};
            date.year = asked.year;
            date.month = asked.month;
            date.day = asked.day;
            date.hour = asked.hour;
            date.minute = asked.minute;
            reckon::from_calendar(date);
            digest += digest_of(date);
        }
        benchmark::DoNotOptimize(digest);
    }
    std::uint64_t expected = 0;
    for (const five_fields& asked : fields) {
        reckon::calendar_date date{};
        date.minutes = static_cast<std::int32_t>(
            ((((asked.year - 404) * 12 + asked.month - 1) * 30 + asked.day - 1) * 24LL +
             asked.hour) *
                60 +
            asked.minute);
        expected += digest_of(reckon::to_calendar(date));
    }
    check(state, digest, expected, fields.size());
}
BENCHMARK(from_calendar)->Arg(0)->Arg(2)->ArgName("counts");

void read_count(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const std::int32_t m : counts(state.range(0) != 0)) {
        texts.push_back(std::to_string(m) + "\n");
    }
    std::uint64_t digest = 0;
    for (auto _ : state) {
        digest = 0;
        for (const std::string& text : texts) {
            digest = fold(digest, static_cast<std::uint32_t>(reckon::cli::read_count(text)));
        }
        benchmark::DoNotOptimize(digest);
    }
    std::uint64_t expected = 0;
    for (const std::string& text : texts) {
        const long value =
            std::clamp<long>(std::strtol(text.c_str(), nullptr, 0), INT_MIN, INT_MAX);
        expected = fold(expected, static_cast<std::uint32_t>(value));
    }
    check(state, digest, expected);
}
BENCHMARK(read_count)->Arg(0)->Arg(1)->ArgName("spread");

void line_form(benchmark::State& state, bool long_form) {
    const auto write = long_form ? reckon::cli::write_long_form : reckon::cli::write_short_form;
    std::vector<reckon::calendar_date> dates;
    for (const std::int32_t m : counts(state.range(0) != 0)) {
        dates.push_back(converted(m));
    }
    char line[reckon::cli::long_form_room + reckon::cli::short_form_room];
    std::uint64_t digest = 0;
    for (auto _ : state) {
        digest = 0;
        for (const reckon::calendar_date& date : dates) {
            digest = fold_text(digest, line, write(line, date));
        }
        benchmark::DoNotOptimize(digest);
    }
    std::uint64_t expected = 0;
    for (const reckon::calendar_date& d : dates) {
        const int n = long_form
                          ? std::snprintf(line, sizeof line, "%02d:%02d %s, %d of %s, %d.\n",
                                          d.hour, d.minute, d.day_name, d.day, d.month_name, d.year)
                          : std::snprintf(line, sizeof line, "%3d/%02d/%02d %02d:%02d %s\n", d.year,
                                          d.month, d.day, d.hour, d.minute, d.day_name);
        expected = fold_text(expected, line, line + n);
    }
    check(state, digest, expected);
}
BENCHMARK_CAPTURE(line_form, long_form, true)->Arg(0)->Arg(1)->ArgName("spread");
BENCHMARK_CAPTURE(line_form, short_form, false)->Arg(0)->Arg(1)->ArgName("spread");

}  // namespace

BENCHMARK_MAIN();
