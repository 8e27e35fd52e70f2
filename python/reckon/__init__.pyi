import array
from typing import BinaryIO, Iterable, Iterator, NamedTuple, Sequence, Union

from typing_extensions import Buffer

from ._reckon import (
    BASE_YEAR as BASE_YEAR,
    DAY_NAMES as DAY_NAMES,
    LAST_YEAR as LAST_YEAR,
    MONTH_NAMES as MONTH_NAMES,
    VERSION as VERSION,
    CalendarDate as CalendarDate,
    LogConverter as LogConverter,
    convert_log as convert_log,
    from_calendar as from_calendar,
    lines as lines,
    long_form as long_form,
    read_count as read_count,
    short_form as short_form,
    to_calendar as to_calendar,
)

__version__: str
CHUNK_SIZE: int

def convert_stream(
    source: Union[BinaryIO, Iterable[Buffer]], chunk_size: int = ...
) -> Iterator[bytes]: ...

class Fields(NamedTuple):
    year: array.array[int]
    month: array.array[int]
    day: array.array[int]
    hour: array.array[int]
    minute: array.array[int]
    weekday: array.array[int]

def fields(counts: Union[Buffer, Sequence[int]]) -> Fields: ...
