"""The Python package's figures, each beside what it is measured against, in one run, medians:
the streaming conversion of a log against `reckon < log`, many counts from a numpy array
against the program on the same counts as a file, and one to_calendar call against a plain
Python function that returns a tuple of eight values.

    python bench/python_figures.py PROGRAM LOG SPREAD [ROUNDS]

LOG and SPREAD are files of reckon_make_log (log and random); the package must be installed in
the interpreter that runs this.
"""

import statistics
import subprocess
import sys
import time
import timeit

import numpy

import reckon

program, log_path, spread_path = sys.argv[1:4]
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 11

STREAM = (
    "import sys, reckon\n"
    "write = sys.stdout.buffer.write\n"
    "for part in reckon.convert_stream(sys.stdin.buffer): write(part)\n"
)


def timed_command(command, stdin_path):
    with open(stdin_path, "rb") as stdin, open("/dev/null", "wb") as null:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=null, check=True)
        return time.perf_counter() - start


# Each pair in turn, the order reversed every other round.
def pair(first, second):
    times = ([], [])
    for round_ in range(rounds):
        order = (0, 1) if round_ % 2 == 0 else (1, 0)
        for which in order:
            times[which].append((first, second)[which]())
    return statistics.median(times[0]), statistics.median(times[1])


counts = numpy.array([int(line[13:]) for line in open(spread_path, "rb")], dtype=numpy.int32)

t_program_log, t_stream_log = pair(
    lambda: timed_command([program], log_path),
    lambda: timed_command([sys.executable, "-c", STREAM], log_path))
t_start, _ = pair(lambda: timed_command([sys.executable, "-c", "import reckon"], "/dev/null"),
                  lambda: 0.0)


def in_process_lines():
    start = time.perf_counter()
    reckon.lines(counts)
    return time.perf_counter() - start


t_program_spread, t_lines = pair(lambda: timed_command([program], spread_path), in_process_lines)


def plain(count):
    return (count, 405, 2, 16, 13, 7, "Wolf's Eye", "Siveth")


calls = 1_000_000
t_plain, t_to_calendar = pair(
    lambda: timeit.timeit("plain(583987)", globals=globals(), number=calls) / calls,
    lambda: timeit.timeit("to_calendar(583987)", globals={"to_calendar": reckon.to_calendar},
                          number=calls) / calls)

print(f"Python {sys.version.split()[0]}, {rounds} rounds, medians")
print("| figure | reckon for Python | against | ratio | goal |")
print("|---|---|---|---|---|")
print(f"| 10M log lines, convert_stream from stdin to stdout | {t_stream_log:.3f} s "
      f"({t_stream_log - t_start:.3f} s without the interpreter's start, {t_start:.3f} s) | "
      f"`reckon < log` {t_program_log:.3f} s | {t_stream_log / t_program_log:.2f}x | <= 2x |")
print(f"| 10M spread counts, lines() from a numpy array | {t_lines:.3f} s | `reckon < file` "
      f"{t_program_spread:.3f} s | {t_lines / t_program_spread:.2f}x | <= 3x |")
print(f"| one to_calendar call | {t_to_calendar * 1e9:.0f} ns | a plain function's 8-tuple "
      f"{t_plain * 1e9:.0f} ns | {t_to_calendar / t_plain:.2f}x | <= 3x |")
