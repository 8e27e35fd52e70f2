// The C interface: each function adapts the C record and C's buffers to the calendar and the
// program's own code, which do the work.

#include <reckon/reckon.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <reckon/calendar.hpp>
#include <string_view>
#include <type_traits>

#include "count_text.hpp"
#include "date_fault_texts.hpp"
#include "line_forms.hpp"
#include "log_converter.hpp"

namespace {

using reckon::calendar_date;

static_assert(RECKON_LONG_FORM_SIZE == reckon::cli::long_form_size + 1);
static_assert(RECKON_SHORT_FORM_SIZE == reckon::cli::short_form_size + 1);
static_assert(std::is_same_v<decltype(reckon_date::year), decltype(calendar_date::year)> &&
              std::is_same_v<decltype(reckon_date::month), decltype(calendar_date::month)>);

// Copies every field of one record into the other: the C record and the C++ one have the same
// fields, of the same types.
template <typename From, typename To>
void copy_fields(const From& from, To& to) noexcept {
    to.minutes = from.minutes;
    to.month_name = from.month_name;
    to.day_name = from.day_name;
    to.year = from.year;
    to.month = from.month;
    to.day = from.day;
    to.hour = from.hour;
    to.minute = from.minute;
}

// The faults, as C numbers them.
constexpr int fault_number(reckon::date_fault fault) noexcept { return static_cast<int>(fault); }
static_assert(fault_number(reckon::date_fault::none) == RECKON_DATE_NAMES_A_COUNT);
static_assert(fault_number(reckon::date_fault::year) == RECKON_DATE_BAD_YEAR);
static_assert(fault_number(reckon::date_fault::month) == RECKON_DATE_BAD_MONTH);
static_assert(fault_number(reckon::date_fault::day) == RECKON_DATE_BAD_DAY);
static_assert(fault_number(reckon::date_fault::hour) == RECKON_DATE_BAD_HOUR);
static_assert(fault_number(reckon::date_fault::minute) == RECKON_DATE_BAD_MINUTE);
static_assert(fault_number(reckon::date_fault::past_last_count) == RECKON_DATE_PAST_LAST_COUNT);

// Writes the line that `write_form` writes for `minutes` into `buffer` as snprintf does.
template <std::size_t room>
std::size_t write_as_snprintf(char* (*write_form)(char*, const calendar_date&) noexcept,
                              std::int32_t minutes, char* buffer, std::size_t size) noexcept {
    calendar_date date{};
    date.minutes = minutes;
    reckon::to_calendar(date);
    char line[room];
    const auto length = static_cast<std::size_t>(write_form(line, date) - line);
    if (size != 0) {
        const std::size_t copied = std::min(length, size - 1);
        std::memcpy(buffer, line, copied);
        buffer[copied] = '\0';
    }
    return length;
}

// The caller's write function, as the sink of the converter's lines.
class function_sink final : public reckon::cli::byte_sink {
public:
    function_sink(reckon_write_function function, void* context) noexcept
        : write_(function), context_(context) {}
    int write(const char* bytes, std::size_t size) noexcept override {
        return write_(context_, bytes, size);
    }

private:
    reckon_write_function write_;
    void* context_;
};

}  // namespace

struct reckon_log_converter {
    reckon_log_converter(reckon_write_function function, void* context) noexcept
        : sink(function, context), converter(sink) {}
    function_sink sink;
    reckon::cli::log_converter converter;
};

extern "C" {

reckon_date* reckon_to_calendar(reckon_date* date) {
    calendar_date fields{};
    fields.minutes = date->minutes;
    copy_fields(reckon::to_calendar(fields), *date);
    return date;
}

reckon_date_fault reckon_from_calendar(reckon_date* date) {
    calendar_date fields{};
    copy_fields(*date, fields);
    const reckon::date_fault fault = reckon::from_calendar(fields);
    if (fault == reckon::date_fault::none) {
        copy_fields(fields, *date);
    }
    return static_cast<reckon_date_fault>(fault_number(fault));
}

const char* reckon_date_fault_text(int fault) {
    if (fault < 0 || static_cast<std::size_t>(fault) >= reckon::cli::date_fault_texts.size()) {
        return "no such fault";
    }
    return reckon::cli::date_fault_texts[static_cast<std::size_t>(fault)];
}

int32_t reckon_read_count(const char* text, size_t size) {
    return reckon::cli::read_count(size == 0 ? std::string_view{} : std::string_view{text, size});
}

size_t reckon_long_form(int32_t minutes, char* buffer, size_t size) {
    return write_as_snprintf<reckon::cli::long_form_room>(reckon::cli::write_long_form, minutes,
                                                          buffer, size);
}

size_t reckon_short_form(int32_t minutes, char* buffer, size_t size) {
    return write_as_snprintf<reckon::cli::short_form_room>(reckon::cli::write_short_form, minutes,
                                                           buffer, size);
}

// From malloc, which serves every C program, rather than operator new, which needs the C++
// runtime's allocator and its exceptions.
reckon_log_converter* reckon_log_converter_new(reckon_write_function write, void* context) {
    void* const memory = std::malloc(sizeof(reckon_log_converter));
    if (memory == nullptr) {
        return nullptr;
    }
    return new (memory) reckon_log_converter(write, context);
}

int reckon_log_feed(reckon_log_converter* converter, const char* bytes, size_t size) {
    return converter->converter.feed(bytes, size);
}

int reckon_log_finish(reckon_log_converter* converter) { return converter->converter.finish(); }

void reckon_log_converter_free(reckon_log_converter* converter) {
    if (converter != nullptr) {
        converter->~reckon_log_converter();
        std::free(converter);
    }
}

const char* reckon_version(void) { return RECKON_VERSION_TEXT; }

}  // extern "C"
