// reckon for Python: the module reckon._reckon, a thin face over the calendar and the
// program's own code. Each function adapts Python's values to them and back; the count text
// rule, the calendar both ways, the forms and the filter are theirs.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <reckon/calendar.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "count_text.hpp"
#include "line_forms.hpp"
#include "log_converter.hpp"
#include "program.hpp"

namespace {

using reckon::calendar_date;

// The names of the calendar as Python strings, made once, in the order of the tables.
PyObject* month_name_objects[reckon::month_names.size()];
PyObject* day_name_objects[reckon::day_names.size()];

template <std::size_t N>
PyObject* name_object(const std::array<const char*, N>& names, PyObject* (&objects)[N],
                      const char* name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return objects[i];
        }
    }
    return nullptr;  // never: to_calendar's names are the tables' entries
}

// The immutable record of a count, as the standard library's time.struct_time is.
PyStructSequence_Field date_fields[] = {
    {"minutes", "the minute count"},
    {"year", "the year, 404 to 4546 for counts from 0 up"},
    {"month", "the month, 1 to 12"},
    {"day", "the day of the month, 1 to 30"},
    {"hour", "the hour, 0 to 23"},
    {"minute", "the minute, 0 to 59"},
    {"month_name", "the month's name"},
    {"day_name", "the weekday's name"},
    {nullptr, nullptr},
};
PyStructSequence_Desc date_description = {
    "reckon.CalendarDate",
    "A minute count and the calendar fields it stands for (immutable).",
    date_fields,
    8,
};
PyTypeObject* date_type = nullptr;

// The count of a Python integer, or -1 with an exception set if it is none or outside the
// 32-bit range of counts (`failed` tells the two -1s apart).
std::int32_t count_of(PyObject* value, bool& failed) {
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    failed = false;
    if (number == -1 && PyErr_Occurred() != nullptr) {
        failed = true;
        return -1;
    }
    if (overflow != 0 || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        PyErr_Format(PyExc_ValueError,
                     "a count is a signed 32-bit value, from -2147483648 to 2147483647: %R", value);
        failed = true;
        return -1;
    }
    return static_cast<std::int32_t>(number);
}

calendar_date converted(std::int32_t minutes) {
    calendar_date date{};
    date.minutes = minutes;
    return reckon::to_calendar(date);
}

PyObject* date_object(const calendar_date& date) {
    PyObject* const record = PyStructSequence_New(date_type);
    if (record == nullptr) {
        return nullptr;
    }
    const long numbers[] = {date.minutes, date.year, date.month, date.day, date.hour, date.minute};
    for (Py_ssize_t i = 0; i < 6; ++i) {
        PyObject* const number = PyLong_FromLong(numbers[i]);
        if (number == nullptr) {
            Py_DECREF(record);
            return nullptr;
        }
        PyStructSequence_SET_ITEM(record, i, number);
    }
    PyObject* const month_name =
        name_object(reckon::month_names, month_name_objects, date.month_name);
    PyObject* const day_name = name_object(reckon::day_names, day_name_objects, date.day_name);
    Py_INCREF(month_name);
    Py_INCREF(day_name);
    PyStructSequence_SET_ITEM(record, 6, month_name);
    PyStructSequence_SET_ITEM(record, 7, day_name);
    return record;
}

PyObject* to_calendar(PyObject*, PyObject* count) {
    bool failed = false;
    const std::int32_t minutes = count_of(count, failed);
    if (failed) {
        return nullptr;
    }
    return date_object(converted(minutes));
}

// The value of a field given as a Python integer of any size, held at the ends of the C type
// of the record's fields: one beyond them is beyond the field's range too, which the calendar
// refuses as it refuses any value outside the range. False with an exception set if it is not
// an integer.
template <typename T>
bool field_value(PyObject* value, const char* name, T& field) {
    if (!PyLong_Check(value)) {
        PyErr_Format(PyExc_TypeError, "%s must be an integer, not %.100s", name,
                     Py_TYPE(value)->tp_name);
        return false;
    }
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (number == -1 && PyErr_Occurred() != nullptr) {
        return false;
    }
    constexpr long long lowest = std::numeric_limits<T>::min();
    constexpr long long highest = std::numeric_limits<T>::max();
    field = static_cast<T>(overflow < 0 || number < lowest    ? lowest
                           : overflow > 0 || number > highest ? highest
                                                              : number);
    return true;
}

PyObject* from_calendar(PyObject*, PyObject* arguments, PyObject* keywords) {
    static const char* names[] = {"year", "month", "day", "hour", "minute", nullptr};
    PyObject* given[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, "|$OOOOO:from_calendar",
                                     const_cast<char**>(names), &given[0], &given[1], &given[2],
                                     &given[3], &given[4])) {
        return nullptr;
    }
    // The parser takes keyword-only arguments as optional ones only: the first three must be
    // given; hour and minute are 0 unless they are.
    for (int i = 0; i < 3; ++i) {
        if (given[i] == nullptr) {
            return PyErr_Format(PyExc_TypeError,
                                "from_calendar() missing required keyword argument '%s'", names[i]);
        }
    }
    PyObject* const zero = PyLong_FromLong(0);
    if (zero == nullptr) {
        return nullptr;
    }
    PyObject* const year = given[0];
    PyObject* const month = given[1];
    PyObject* const day = given[2];
    PyObject* const hour = given[3] != nullptr ? given[3] : zero;
    PyObject* const minute = given[4] != nullptr ? given[4] : zero;
    calendar_date date{};
    const bool taken = field_value(year, "year", date.year) &&
                       field_value(month, "month", date.month) &&
                       field_value(day, "day", date.day) && field_value(hour, "hour", date.hour) &&
                       field_value(minute, "minute", date.minute);
    PyObject* result = nullptr;
    if (taken) {
        switch (reckon::from_calendar(date)) {
            case reckon::date_fault::none:
                result = PyLong_FromLong(date.minutes);
                break;
            case reckon::date_fault::year:
                PyErr_Format(PyExc_ValueError, "year %S is not from %d to %d", year,
                             reckon::base_year, reckon::last_year);
                break;
            case reckon::date_fault::month:
                PyErr_Format(PyExc_ValueError, "month %S is not from 1 to %d", month,
                             static_cast<int>(reckon::month_names.size()));
                break;
            case reckon::date_fault::day:
                PyErr_Format(PyExc_ValueError, "day %S is not from 1 to %d", day,
                             reckon::days_in_month);
                break;
            case reckon::date_fault::hour:
                PyErr_Format(PyExc_ValueError, "hour %S is not from 0 to 23", hour);
                break;
            case reckon::date_fault::minute:
                PyErr_Format(PyExc_ValueError, "minute %S is not from 0 to 59", minute);
                break;
            case reckon::date_fault::past_last_count:
                PyErr_Format(PyExc_ValueError,
                             "%d/%02d/%02d %02d:%02d is past the last count, 2147483647 (%d/07/09 "
                             "02:07)",
                             date.year, date.month, date.day, date.hour, date.minute,
                             reckon::last_year);
                break;
        }
    }
    Py_DECREF(zero);
    return result;
}

PyObject* read_count(PyObject*, PyObject* text) {
    Py_buffer bytes;
    if (PyUnicode_Check(text)) {
        // A str reads as its UTF-8 bytes, as an argument reaches the program.
        Py_ssize_t size = 0;
        const char* const utf8 = PyUnicode_AsUTF8AndSize(text, &size);
        if (utf8 == nullptr) {
            return nullptr;
        }
        return PyLong_FromLong(reckon::cli::read_count({utf8, static_cast<std::size_t>(size)}));
    }
    if (PyObject_GetBuffer(text, &bytes, PyBUF_SIMPLE) != 0) {
        return nullptr;
    }
    const std::int32_t count = reckon::cli::read_count(
        {static_cast<const char*>(bytes.buf), static_cast<std::size_t>(bytes.len)});
    PyBuffer_Release(&bytes);
    return PyLong_FromLong(count);
}

// A line of either form as str, without its line feed.
template <std::size_t room>
PyObject* form_of(PyObject* count, char* (*write_form)(char*, const calendar_date&) noexcept) {
    bool failed = false;
    const std::int32_t minutes = count_of(count, failed);
    if (failed) {
        return nullptr;
    }
    char line[room];
    const char* const end = write_form(line, converted(minutes));
    return PyUnicode_DecodeUTF8(line, end - line - 1, nullptr);
}

PyObject* long_form(PyObject*, PyObject* count) {
    return form_of<reckon::cli::long_form_room>(count, reckon::cli::write_long_form);
}

PyObject* short_form(PyObject*, PyObject* count) {
    return form_of<reckon::cli::short_form_room>(count, reckon::cli::write_short_form);
}

// Many counts at once, from a buffer of 32-bit integers or a sequence of integers, each
// converted on its own, in order, through the path of one count.
class counts_view {
public:
    // Takes `source`; false with an exception set if it holds no counts.
    bool take(PyObject* source) {
        if (PyObject_CheckBuffer(source) &&
            PyObject_GetBuffer(source, &buffer_, PyBUF_FORMAT | PyBUF_C_CONTIGUOUS) == 0) {
            has_buffer_ = true;
            const std::string_view format = buffer_.format != nullptr ? buffer_.format : "B";
            const bool of_int32 =
                buffer_.itemsize == 4 && (format == "i" || format == "=i" || format == "<i" ||
                                          format == "@i" || format == "l" || format == "=l");
            if (!of_int32) {
                PyErr_Format(PyExc_TypeError,
                             "a buffer of counts holds signed 32-bit integers (format 'i'), "
                             "not format '%s' of %zd bytes",
                             buffer_.format != nullptr ? buffer_.format : "B", buffer_.itemsize);
                return false;
            }
            counts_ = static_cast<const std::int32_t*>(buffer_.buf);
            size_ = static_cast<std::size_t>(buffer_.len / 4);
            return true;
        }
        PyErr_Clear();
        PyObject* const sequence = PySequence_Fast(source, "counts must be a buffer or a sequence");
        if (sequence == nullptr) {
            return false;
        }
        const Py_ssize_t size = PySequence_Fast_GET_SIZE(sequence);
        owned_.reserve(static_cast<std::size_t>(size));
        PyObject** const items = PySequence_Fast_ITEMS(sequence);
        for (Py_ssize_t i = 0; i < size; ++i) {
            bool failed = false;
            const std::int32_t count = count_of(items[i], failed);
            if (failed) {
                Py_DECREF(sequence);
                return false;
            }
            owned_.push_back(count);
        }
        Py_DECREF(sequence);
        counts_ = owned_.data();
        size_ = owned_.size();
        return true;
    }
    ~counts_view() {
        if (has_buffer_) {
            PyBuffer_Release(&buffer_);
        }
    }
    const std::int32_t* begin() const { return counts_; }
    const std::int32_t* end() const { return counts_ + size_; }
    std::size_t size() const { return size_; }

private:
    Py_buffer buffer_{};
    bool has_buffer_ = false;
    std::vector<std::int32_t> owned_;
    const std::int32_t* counts_ = nullptr;
    std::size_t size_ = 0;
};

PyObject* lines(PyObject*, PyObject* arguments, PyObject* keywords) {
    static const char* names[] = {"counts", "form", nullptr};
    PyObject* source = nullptr;
    const char* form = "short";
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, "O|$s:lines", const_cast<char**>(names),
                                     &source, &form)) {
        return nullptr;
    }
    const std::string_view chosen = form;
    if (chosen != "short" && chosen != "long") {
        return PyErr_Format(PyExc_ValueError, "form is 'short' or 'long', not '%s'", form);
    }
    const bool long_lines = chosen == "long";
    counts_view counts;
    if (!counts.take(source)) {
        return nullptr;
    }
    const std::size_t size =
        long_lines ? reckon::cli::long_form_size : reckon::cli::short_form_size;
    const std::size_t room =
        long_lines ? reckon::cli::long_form_room : reckon::cli::short_form_room;
    // The room of the last line's writer past the longest lines, which the result is cut to.
    PyObject* result =
        PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(counts.size() * size + room));
    if (result == nullptr) {
        return nullptr;
    }
    char* const first = PyBytes_AS_STRING(result);
    char* out = first;
    Py_BEGIN_ALLOW_THREADS;
    for (const std::int32_t minutes : counts) {
        calendar_date date{};
        date.minutes = minutes;
        reckon::to_calendar(date);
        out = long_lines ? reckon::cli::write_long_form(out, date)
                         : reckon::cli::write_short_form(out, date);
    }
    Py_END_ALLOW_THREADS;
    if (_PyBytes_Resize(&result, out - first) != 0) {
        return nullptr;
    }
    return result;
}

// Each field of many counts as an array of its own: minutes, year, month, day, hour, minute and
// the weekday's index in DAY_NAMES, as bytes of the machine's int32, int16 and int8.
PyObject* field_arrays(PyObject*, PyObject* source) {
    counts_view counts;
    if (!counts.take(source)) {
        return nullptr;
    }
    const auto size = static_cast<Py_ssize_t>(counts.size());
    PyObject* const years = PyBytes_FromStringAndSize(nullptr, 2 * size);
    PyObject* const small_fields = PyBytes_FromStringAndSize(nullptr, 5 * size);
    if (years == nullptr || small_fields == nullptr) {
        Py_XDECREF(years);
        Py_XDECREF(small_fields);
        return nullptr;
    }
    auto* const year = reinterpret_cast<std::int16_t*>(PyBytes_AS_STRING(years));
    auto* const fields = reinterpret_cast<std::int8_t*>(PyBytes_AS_STRING(small_fields));
    std::size_t i = 0;
    for (const std::int32_t minutes : counts) {
        calendar_date date{};
        date.minutes = minutes;
        reckon::to_calendar(date);
        year[i] = date.year;
        fields[i] = date.month;
        fields[counts.size() + i] = date.day;
        fields[2 * counts.size() + i] = date.hour;
        fields[3 * counts.size() + i] = date.minute;
        std::int8_t weekday = 0;
        while (reckon::day_names[static_cast<std::size_t>(weekday)] != date.day_name) {
            ++weekday;
        }
        fields[4 * counts.size() + i] = weekday;
        ++i;
    }
    return Py_BuildValue("(NN)", years, small_fields);
}

// The lines of convert_log, written straight into the bytes object that it returns, which
// costs one first touch of the result's memory and no copy. Its writes come while convert_log
// holds the GIL, which growing the object needs.
class bytes_sink final : public reckon::cli::byte_sink {
public:
    // Starts a result with room for about `expected` bytes; false with an exception set if
    // there is no memory for it.
    bool start(std::size_t expected) {
        Py_CLEAR(result_);
        used_ = 0;
        result_ = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(expected));
        return result_ != nullptr;
    }

    int write(const char* bytes, std::size_t size) noexcept override {
        const auto room = static_cast<std::size_t>(PyBytes_GET_SIZE(result_));
        if (room - used_ < size) {
            // Doubled, so that a log whose lines outgrow it is copied a few times at most.
            const std::size_t grown = std::max(2 * room, used_ + size);
            if (_PyBytes_Resize(&result_, static_cast<Py_ssize_t>(grown)) != 0) {
                PyErr_Clear();
                return ENOMEM;
            }
        }
        std::memcpy(PyBytes_AS_STRING(result_) + used_, bytes, size);
        used_ += size;
        return 0;
    }

    // The result, cut to what was written, or nullptr with an exception set.
    PyObject* take(int failure) {
        PyObject* result = result_;
        result_ = nullptr;
        if (failure != 0 || result == nullptr) {
            Py_XDECREF(result);
            return PyErr_NoMemory();
        }
        if (_PyBytes_Resize(&result, static_cast<Py_ssize_t>(used_)) != 0) {
            return nullptr;
        }
        return result;
    }

    ~bytes_sink() { Py_XDECREF(result_); }

private:
    PyObject* result_ = nullptr;
    std::size_t used_ = 0;
};

// The converter's lines for LogConverter, gathered in a block that the converter keeps from
// one feed to the next, and copied into the bytes that each feed returns: a result of its own
// for each chunk, made anew, would cost its memory's first touch every time.
class gathering_sink final : public reckon::cli::byte_sink {
public:
    int write(const char* bytes, std::size_t size) noexcept override {
        try {
            gathered.append(bytes, size);
        } catch (...) {
            return ENOMEM;
        }
        return 0;
    }

    // The lines gathered, as bytes, or nullptr with an exception set.
    PyObject* take(int failure) {
        if (failure != 0) {
            gathered.clear();
            return PyErr_NoMemory();
        }
        PyObject* const result =
            PyBytes_FromStringAndSize(gathered.data(), static_cast<Py_ssize_t>(gathered.size()));
        gathered.clear();
        return result;
    }

    std::string gathered;
};

// The room a result starts with for `size` bytes of a log: about as many as the log has, as its
// lines take about as many bytes as the pieces they stand for, and an output block beyond.
std::size_t expected_output(std::size_t size) {
    return size + size / 8 + reckon::cli::output_buffer::capacity;
}

struct converter_object {
    PyObject_HEAD;
    gathering_sink* sink;
    reckon::cli::log_converter* converter;
};

PyObject* converter_new(PyTypeObject* type, PyObject* arguments, PyObject* keywords) {
    if (PyTuple_GET_SIZE(arguments) != 0 ||
        (keywords != nullptr && PyDict_GET_SIZE(keywords) != 0)) {
        PyErr_SetString(PyExc_TypeError, "LogConverter() takes no arguments");
        return nullptr;
    }
    auto* const self = reinterpret_cast<converter_object*>(type->tp_alloc(type, 0));
    if (self == nullptr) {
        return nullptr;
    }
    self->sink = new (std::nothrow) gathering_sink;
    self->converter = self->sink != nullptr ? new (std::nothrow)
                                                  reckon::cli::log_converter(*self->sink)
                                            : nullptr;
    if (self->converter == nullptr) {
        Py_DECREF(self);
        return PyErr_NoMemory();
    }
    return reinterpret_cast<PyObject*>(self);
}

void converter_dealloc(converter_object* self) {
    delete self->converter;
    delete self->sink;
    Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
}

PyObject* converter_feed(converter_object* self, PyObject* chunk) {
    Py_buffer bytes;
    if (PyObject_GetBuffer(chunk, &bytes, PyBUF_SIMPLE) != 0) {
        return nullptr;
    }
    int failure = 0;
    Py_BEGIN_ALLOW_THREADS;
    failure = self->converter->feed(static_cast<const char*>(bytes.buf),
                                    static_cast<std::size_t>(bytes.len));
    Py_END_ALLOW_THREADS;
    PyBuffer_Release(&bytes);
    return self->sink->take(failure);
}

PyObject* converter_finish(converter_object* self, PyObject*) {
    return self->sink->take(self->converter->finish());
}

// A whole log held in memory, converted into one result.
PyObject* convert_log(PyObject*, PyObject* log) {
    Py_buffer bytes;
    if (PyObject_GetBuffer(log, &bytes, PyBUF_SIMPLE) != 0) {
        return nullptr;
    }
    const auto sink = std::unique_ptr<bytes_sink>(new (std::nothrow) bytes_sink);
    const auto converter = std::unique_ptr<reckon::cli::log_converter>(
        sink != nullptr ? new (std::nothrow) reckon::cli::log_converter(*sink) : nullptr);
    if (converter == nullptr) {
        PyBuffer_Release(&bytes);
        return PyErr_NoMemory();
    }
    if (!sink->start(expected_output(static_cast<std::size_t>(bytes.len)))) {
        PyBuffer_Release(&bytes);
        return nullptr;
    }
    int failure =
        converter->feed(static_cast<const char*>(bytes.buf), static_cast<std::size_t>(bytes.len));
    if (failure == 0) {
        failure = converter->finish();
    }
    PyBuffer_Release(&bytes);
    return sink->take(failure);
}

PyMethodDef converter_methods[] = {
    {"feed", reinterpret_cast<PyCFunction>(converter_feed), METH_O,
     "feed(chunk) -> bytes\n\nConverts the next bytes of the log; returns the lines of every "
     "whole line and 79-byte piece that they finish."},
    {"finish", reinterpret_cast<PyCFunction>(converter_finish), METH_NOARGS,
     "finish() -> bytes\n\nEnds the log: returns the line of what is left after its last line "
     "feed, if anything is. The converter then takes a new log."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot converter_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(converter_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(converter_dealloc)},
    {Py_tp_methods, converter_methods},
    {Py_tp_doc, const_cast<char*>(
                    "LogConverter()\n\nConverts a log fed in chunks of any size as `reckon < log` "
                    "does: one short-form line for each line, whose count text starts at its "
                    "fourteenth byte, and for each 79 bytes of a longer line.")},
    {0, nullptr},
};

PyType_Spec converter_spec = {
    "reckon.LogConverter", sizeof(converter_object), 0, Py_TPFLAGS_DEFAULT, converter_slots,
};

// The program itself, over the process's standard descriptors, with `arguments` (bytes) after
// its name; returns its exit status.
PyObject* run_program(PyObject*, PyObject* arguments) {
    PyObject* const sequence = PySequence_Fast(arguments, "arguments must be a sequence of bytes");
    if (sequence == nullptr) {
        return nullptr;
    }
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(sequence);
    std::vector<const char*> texts;
    for (Py_ssize_t i = 0; i < size; ++i) {
        const char* const text = PyBytes_AsString(PySequence_Fast_GET_ITEM(sequence, i));
        if (text == nullptr) {
            Py_DECREF(sequence);
            return nullptr;
        }
        texts.push_back(text);
    }
    const auto blocks = std::unique_ptr<reckon::cli::program_blocks>(
        new (std::nothrow) reckon::cli::program_blocks);
    if (blocks == nullptr) {
        Py_DECREF(sequence);
        return PyErr_NoMemory();
    }
    int status = 0;
    Py_BEGIN_ALLOW_THREADS;
    status = reckon::cli::run_program(static_cast<int>(texts.size()), texts.data(), blocks->output,
                                      blocks->input);
    Py_END_ALLOW_THREADS;
    Py_DECREF(sequence);
    return PyLong_FromLong(status);
}

PyMethodDef module_methods[] = {
    {"to_calendar", to_calendar, METH_O,
     "to_calendar(count) -> CalendarDate\n\nThe date and time of a minute count."},
    {"from_calendar", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(from_calendar)),
     METH_VARARGS | METH_KEYWORDS,
     "from_calendar(*, year, month, day, hour=0, minute=0) -> int\n\nThe count from 0 up that "
     "has these fields; ValueError, naming what is wrong, if none has."},
    {"read_count", read_count, METH_O,
     "read_count(text) -> int\n\nThe count of a text (bytes, or str as its UTF-8 bytes) by the "
     "program's rule: strtol with base 0, saturated to 32 bits."},
    {"long_form", long_form, METH_O,
     "long_form(count) -> str\n\nThe program's line for an argument, without its line feed."},
    {"short_form", short_form, METH_O,
     "short_form(count) -> str\n\nThe program's line for a line of a log, without its line "
     "feed."},
    {"lines", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(lines)),
     METH_VARARGS | METH_KEYWORDS,
     "lines(counts, *, form='short') -> bytes\n\nThe lines of many counts, each with its line "
     "feed."},
    {"convert_log", convert_log, METH_O,
     "convert_log(log) -> bytes\n\nThe bytes that `reckon < log` writes for a whole log held "
     "in memory (bytes or any buffer)."},
    {"_field_arrays", field_arrays, METH_O, nullptr},
    {"_run_program", run_program, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

int add_names(PyObject* module) {
    PyObject* const months = PyTuple_New(static_cast<Py_ssize_t>(reckon::month_names.size()));
    PyObject* const days = PyTuple_New(static_cast<Py_ssize_t>(reckon::day_names.size()));
    if (months == nullptr || days == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < reckon::month_names.size(); ++i) {
        month_name_objects[i] = PyUnicode_InternFromString(reckon::month_names[i]);
        Py_XINCREF(month_name_objects[i]);
        PyTuple_SET_ITEM(months, static_cast<Py_ssize_t>(i), month_name_objects[i]);
    }
    for (std::size_t i = 0; i < reckon::day_names.size(); ++i) {
        day_name_objects[i] = PyUnicode_InternFromString(reckon::day_names[i]);
        Py_XINCREF(day_name_objects[i]);
        PyTuple_SET_ITEM(days, static_cast<Py_ssize_t>(i), day_name_objects[i]);
    }
    if (PyErr_Occurred() != nullptr || PyModule_AddObject(module, "MONTH_NAMES", months) != 0 ||
        PyModule_AddObject(module, "DAY_NAMES", days) != 0) {
        return -1;
    }
    return 0;
}

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "reckon._reckon",
    "The calendar and the program's code, for reckon.",
    -1,
    module_methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit__reckon() {
    PyObject* const module = PyModule_Create(&module_definition);
    if (module == nullptr) {
        return nullptr;
    }
    date_type = PyStructSequence_NewType(&date_description);
    PyObject* const converter_type = PyType_FromSpec(&converter_spec);
    if (date_type == nullptr || converter_type == nullptr || add_names(module) != 0 ||
        PyModule_AddObject(module, "CalendarDate", reinterpret_cast<PyObject*>(date_type)) != 0 ||
        PyModule_AddObject(module, "LogConverter", converter_type) != 0 ||
        PyModule_AddIntConstant(module, "BASE_YEAR", reckon::base_year) != 0 ||
        PyModule_AddIntConstant(module, "LAST_YEAR", reckon::last_year) != 0 ||
        PyModule_AddStringConstant(module, "VERSION", RECKON_VERSION_TEXT) != 0) {
        Py_DECREF(module);
        return nullptr;
    }
    Py_INCREF(date_type);
    return module;
}
