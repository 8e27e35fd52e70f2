"""reckon for Python, held to the native program's bytes."""

import array
import io
import os
import random
import subprocess
import sys

import numpy
import pytest

import reckon

# Counts at the calendar's edges: the range's ends, year, month and day turns, both signs.
COUNTS = [0, 1, -1, 59, 60, 1439, 1440, -1440, 43199, 43200, -43200, 518399, 518400, 583987,
          777600, 1036799, 1036800, 1414195199, 1414195200, 2147483520, 2147483647,
          -2147483647, -2147483648, -518400, -518401, 123456789, -123456789]

# Count texts as arguments reach the program, the hostile ones too: white space, signs, bases,
# saturation, a leading zero, text after the digits, NBSP and full-width digits (no digits to
# the rule), and 200 digits.
TEXTS = ["583987", "0x7E900", "0X7e900", "01764400", "+518400", "518400xyz", " \t\n\v\f\r42",
         "0999", "abc", "-0", "", "-", "+-5", "- 5", "0x", "0xg", "0x-1", "08", "-0x10",
         "2147483647", "2147483648", "99999999999", "-2147483648", "-2147483649",
         "-99999999999", "0xffffffffffffffffffffff", "-0x80000000",
         "00000000000000000000000000017", "58:", "\u00a0583987", "\uff15\uff18\uff13",
         "9" * 200, "-" + "9" * 200, "583987\r", "\r583987"]


def test_to_calendar_gives_the_fields_of_the_programs_lines(program):
    lines = program([str(count) for count in COUNTS]).decode().splitlines()
    for count, line in zip(COUNTS, lines):
        date = reckon.to_calendar(count)
        assert date.minutes == count
        assert f"{date.hour:02d}:{date.minute:02d} {date.day_name}, {date.day} of " \
               f"{date.month_name}, {date.year}." == line
        assert date.month_name in reckon.MONTH_NAMES and date.day_name in reckon.DAY_NAMES


def test_a_record_is_immutable_and_reads_plainly():
    date = reckon.to_calendar(583987)
    assert repr(date) == ("reckon.CalendarDate(minutes=583987, year=405, month=2, day=16, "
                          "hour=13, minute=7, month_name=\"Wolf's Eye\", day_name='Siveth')")
    with pytest.raises(AttributeError):
        date.year = 406
    assert tuple(date) == (583987, 405, 2, 16, 13, 7, "Wolf's Eye", "Siveth")


def test_both_forms_are_the_programs_lines(program):
    long_lines = program([str(count) for count in COUNTS]).decode().splitlines()
    log = "".join(f"ABCDEFGHIJKL {count}\n" for count in COUNTS).encode()
    short_lines = program(stdin=log).decode().splitlines()
    assert [reckon.long_form(count) for count in COUNTS] == long_lines
    assert [reckon.short_form(count) for count in COUNTS] == short_lines


def test_read_count_reads_as_the_program_reads_an_argument(program):
    lines = program(TEXTS).decode().splitlines()
    for text, line in zip(TEXTS, lines):
        assert reckon.long_form(reckon.read_count(text)) == line, repr(text)
        assert reckon.read_count(text.encode()) == reckon.read_count(text)
    # Bytes that no argument can hold: a zero byte ends the digits, as any other non-digit.
    assert reckon.read_count(b"58\x003987") == 58
    assert reckon.read_count(memoryview(b"x583987")[1:4]) == 583


@pytest.mark.parametrize("count", [2**31, -(2**31) - 1, 10**30])
def test_counts_outside_32_bits_are_refused(count):
    for function in (reckon.to_calendar, reckon.long_form, reckon.short_form):
        with pytest.raises(ValueError, match="signed 32-bit"):
            function(count)
    with pytest.raises(ValueError, match="signed 32-bit"):
        reckon.lines([0, count])


def test_from_calendar_takes_every_count_back():
    for count in [c for c in COUNTS if c >= 0] + list(range(0, 2**31, 2**31 // 997)):
        date = reckon.to_calendar(count)
        assert reckon.from_calendar(year=date.year, month=date.month, day=date.day,
                                    hour=date.hour, minute=date.minute) == count
    assert reckon.from_calendar(year=404, month=1, day=1) == 0


@pytest.mark.parametrize("fields, message", [
    (dict(year=405, month=0, day=1), "month 0 is not from 1 to 12"),
    (dict(year=405, month=13, day=1), "month 13 is not from 1 to 12"),
    (dict(year=405, month=1, day=0), "day 0 is not from 1 to 30"),
    (dict(year=405, month=1, day=31), "day 31 is not from 1 to 30"),
    (dict(year=405, month=1, day=1, hour=24), "hour 24 is not from 0 to 23"),
    (dict(year=405, month=1, day=1, minute=60), "minute 60 is not from 0 to 59"),
    (dict(year=404, month=1, day=1, minute=-1), "minute -1 is not from 0 to 59"),
    (dict(year=403, month=12, day=30), "year 403 is not from 404 to 4546"),
    (dict(year=4547, month=1, day=1), "year 4547 is not from 404 to 4546"),
    (dict(year=2**70, month=1, day=1), "year 1180591620717411303424 is not from 404 to 4546"),
    (dict(year=405, month=-(2**40), day=1), "month -1099511627776 is not from 1 to 12"),
    (dict(year=4546, month=7, day=9, hour=2, minute=8),
     "4546/07/09 02:08 is past the last count, 2147483647"),
])
def test_from_calendar_refuses_fields_that_no_count_has(fields, message):
    with pytest.raises(ValueError, match=message):
        reckon.from_calendar(**fields)


def test_from_calendar_takes_its_fields_by_name():
    with pytest.raises(TypeError):
        reckon.from_calendar(405, 2, 16)
    with pytest.raises(TypeError, match="'day'"):
        reckon.from_calendar(year=405, month=2)


def hostile_log():
    """A log with what the filter's rules care about: 79-byte pieces and the lines around them,
    lines of 12, 13 and 14 bytes, CR, NUL, bad UTF-8, repeats, and no final line feed."""
    generator = random.Random(26)
    parts = [b"", b"\n", b"ABCDEFGHIJKL\n", b"ABCDEFGHIJKLM\n", b"ABCDEFGHIJKLM7\n",
             b"A" * 78 + b"\n", b"A" * 79 + b"\n", b"A" * 80 + b"\n", b"A" * 13 + b"1" * 66 + b"\n",
             b"ABCDEFGHIJKL 583987\r\n", b"ABCDEFGHIJKL \r583987\n", b"ABCDEFGHIJKL 5\x0083987\n",
             b"\xff\xfe\x00ABCDEFGHIJ -2147483648\n"]
    log = bytearray()
    for _ in range(3000):
        if generator.random() < 0.5:
            log += generator.choice(parts)
        else:
            count = generator.choice([generator.randrange(-(2**31), 2**31), 583987])
            log += b"%13d%d\n" % (generator.randrange(10**12), count)
    return bytes(log) + b"ABCDEFGHIJKL 583987"


@pytest.mark.parametrize("sizes", [[1], [7], [79], [80], [4096], [1 << 20], "random"])
def test_a_log_fed_in_chunks_gives_the_programs_bytes(program, sizes):
    log = hostile_log()
    expected = program(stdin=log)
    if sizes == "random":
        generator = random.Random(29)
        sizes = [generator.randrange(1, 600) for _ in range(2000)]
    converter = reckon.LogConverter()
    output, at, step = [], 0, 0
    while at < len(log):
        size = sizes[min(step, len(sizes) - 1)]
        output.append(converter.feed(log[at:at + size]))
        at, step = at + size, step + 1
    output.append(converter.finish())
    assert b"".join(output) == expected


@pytest.mark.parametrize("log", [b"", b"\n", b"ABCDEFGHIJKL 583987", b"A" * 79, b"\x00" * 100,
                                 b"\r\r\r\n", b"A" * 13 + b"\r\n"])
def test_edge_logs_give_the_programs_bytes(program, log):
    assert reckon.convert_log(log) == program(stdin=log)


def test_convert_stream_reads_files_and_chunks(program, tmp_path):
    log = hostile_log() * 3
    expected = program(stdin=log)
    path = tmp_path / "log"
    path.write_bytes(log)
    with open(path, "rb") as file:
        assert b"".join(reckon.convert_stream(file, chunk_size=1000)) == expected
    with open(path, "rb", buffering=0) as file:
        assert b"".join(reckon.convert_stream(file)) == expected
    chunks = (log[at:at + 333] for at in range(0, len(log), 333))
    assert b"".join(reckon.convert_stream(chunks)) == expected
    # A reader with read() and no readinto(), as some file-like objects are.
    class Reader:
        def __init__(self, data):
            self.data = io.BytesIO(data)

        def read(self, size):
            return self.data.read(size)
    assert b"".join(reckon.convert_stream(Reader(log), chunk_size=77)) == expected


def test_a_converter_takes_a_new_log_after_finishing():
    converter = reckon.LogConverter()
    assert converter.feed(b"ABCDEFGHIJKL 5839") == b""
    assert converter.finish() == b"404/01/05 01:19 Pileth\n"
    assert converter.feed(b"ABCDEFGHIJKL 583987\n") == b"405/02/16 13:07 Siveth\n"
    assert converter.finish() == b""


def test_many_counts_from_a_numpy_array_give_the_programs_lines(program):
    counts = numpy.random.default_rng(26).integers(-(2**31), 2**31, size=1_000_000,
                                                   dtype=numpy.int32)
    counts[:len(COUNTS)] = COUNTS
    log = b"".join(b"ABCDEFGHIJKL %d\n" % count for count in counts.tolist())
    assert reckon.lines(counts) == program(stdin=log)
    sample = counts[:2000]
    assert reckon.lines(sample, form="long") == program([str(c) for c in sample.tolist()])
    fields = reckon.fields(counts)
    for i in range(0, len(counts), 9973):
        date = reckon.to_calendar(int(counts[i]))
        assert (fields.year[i], fields.month[i], fields.day[i], fields.hour[i],
                fields.minute[i]) == (date.year, date.month, date.day, date.hour, date.minute)
        assert reckon.DAY_NAMES[fields.weekday[i]] == date.day_name


def test_many_counts_from_other_buffers_and_sequences():
    expected = b"".join((reckon.short_form(c) + "\n").encode() for c in COUNTS)
    assert reckon.lines(array.array("i", COUNTS)) == expected
    assert reckon.lines(COUNTS) == expected
    assert reckon.lines(tuple(COUNTS)) == expected
    assert reckon.lines(numpy.array(COUNTS, dtype=numpy.int32)[::-1].copy()) == \
        b"".join(expected.splitlines(keepends=True)[::-1])
    assert reckon.lines([]) == b""
    with pytest.raises(TypeError, match="32-bit"):
        reckon.lines(numpy.array(COUNTS, dtype=numpy.int64))
    with pytest.raises(ValueError, match="form"):
        reckon.lines(COUNTS, form="medium")


def run(command, stdout=subprocess.PIPE, **options):
    return subprocess.run(command, stdout=stdout, stderr=subprocess.PIPE, **options)


def run_module(arguments=(), **options):
    return run([sys.executable, "-m", "reckon", *arguments], **options)


def run_program(path, arguments=(), **options):
    return run([path, *arguments], **options)


@pytest.mark.parametrize("arguments, stdin", [
    (TEXTS[:-4], b""),
    (["--help"], b""),
    ([], b""),
    ([], hostile_log()),
])
def test_python_m_reckon_is_the_program(program, arguments, stdin):
    mine = run_module(arguments, input=stdin)
    theirs = run_program(program.path, arguments, input=stdin)
    assert (mine.returncode, mine.stdout, mine.stderr) == \
        (theirs.returncode, theirs.stdout, theirs.stderr)


@pytest.mark.skipif(not os.path.exists("/dev/full"), reason="no /dev/full here")
def test_python_m_reckon_fails_as_the_program_fails(program):
    with open("/dev/full", "wb") as full:
        mine = run_module(["1"], stdout=full)
        theirs = run_program(program.path, ["1"], stdout=full)
    assert (mine.returncode, mine.stderr) == (theirs.returncode, theirs.stderr) == \
        (1, b"reckon: write error: No space left on device\n")
    # A read error cannot be had so: Python refuses a directory as standard input before it
    # runs anything ("init_sys_streams: <stdin> is a directory").


@pytest.mark.skipif(sys.platform == "win32", reason="Windows has no SIGPIPE")
def test_python_m_reckon_ends_by_sigpipe_as_a_filter_does(program):
    statuses = []
    for command in ([sys.executable, "-m", "reckon"], [program.path]):
        process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        process.stdout.close()
        try:
            process.stdin.write(b"ABCDEFGHIJKL 583987\n" * 200000)
            process.stdin.close()
        except BrokenPipeError:
            pass
        statuses.append((process.wait(), process.stderr.read()))
    assert statuses[0] == statuses[1] == (-13, b"")
