"""reckon: minute counts as dates and times of the reckoning calendar.

Twelve named months of thirty days, days of 24 hours, hours of 60 minutes, and a week of seven
named days; count 0 is 00:00 on day 1 of the first month of year 404. Counts are signed 32-bit
values. Everything here runs the reckon program's own C++ code. The types are in the stubs
(__init__.pyi, _reckon.pyi): this module imports nothing of typing, whose import alone took
11 ms, a third of the time of `reckon < log` on a log of ten million lines.
"""

import array
import collections

from ._reckon import (
    BASE_YEAR,
    DAY_NAMES,
    LAST_YEAR,
    MONTH_NAMES,
    VERSION,
    CalendarDate,
    LogConverter,
    convert_log,
    from_calendar,
    lines,
    long_form,
    read_count,
    short_form,
    to_calendar,
)
from . import _reckon

__all__ = [
    "BASE_YEAR",
    "DAY_NAMES",
    "LAST_YEAR",
    "MONTH_NAMES",
    "CalendarDate",
    "Fields",
    "LogConverter",
    "convert_log",
    "convert_stream",
    "fields",
    "from_calendar",
    "lines",
    "long_form",
    "read_count",
    "short_form",
    "to_calendar",
]

__version__ = VERSION

#: The size of the reads of convert_stream from a file: large enough that the conversion, not
#: the calls, takes the time, and small enough that each chunk's lines are allocated below the
#: C library's threshold for memory of their own, whose first touch is paid again for every
#: chunk: a log of 10M lines took 0.09 s in chunks of 64 KiB and 0.14 s in chunks of 1 MiB.
CHUNK_SIZE = 64 * 1024


def convert_stream(source, chunk_size=CHUNK_SIZE):
    """The bytes that ``reckon < log`` writes, a part for each chunk of the log.

    `source` is a binary file object (read `chunk_size` bytes at a time) or an iterable of
    bytes-like chunks of any size; the log is never held whole. Parts may be empty.
    """
    converter = LogConverter()
    read = getattr(source, "readinto", None)
    if read is not None:
        chunk = bytearray(chunk_size)
        view = memoryview(chunk)
        while True:
            size = read(chunk)
            if not size:
                break
            yield converter.feed(view[:size])
    elif hasattr(source, "read"):
        while True:
            data = source.read(chunk_size)
            if not data:
                break
            yield converter.feed(data)
    else:
        for data in source:
            yield converter.feed(data)
    yield converter.finish()


# Each field of many counts as an array of its own, in the order of the counts: year ('h'),
# month, day, hour, minute and weekday, the index of the day's name in DAY_NAMES (all 'b').
Fields = collections.namedtuple("Fields", "year month day hour minute weekday")


def fields(counts):
    """The fields of many counts, from a buffer of signed 32-bit integers (array('i'), a numpy
    array of int32) or a sequence of integers, each count converted on its own, in order."""
    years, small = _reckon._field_arrays(counts)
    year = array.array("h")
    year.frombytes(years)
    size = len(year)
    parts = []
    for i in range(5):
        part = array.array("b")
        part.frombytes(small[i * size : (i + 1) * size])
        parts.append(part)
    return Fields(year, *parts)
