#!/usr/bin/python3 -B
"""start_order.py TRACED_PROGRAM PROGRAM SONG SECONDS RUNS: names the functions that run as the player starts and plays.

TRACED_PROGRAM is the folder of the program built with VUMO_TRACE_CALLS, in which each library writes the offsets of
its functions as they first run. Run on a desk: plays SONG, SECONDS long, to its end RUNS times, and names the
functions that ran in most of the runs. They come library by library, each library's in the order in which they lie in
the traced build, the order of the sources: the order in which they first ran differs from run to run with the
threads' timing, and the linker lays all of them out together anyway. PROGRAM is the folder of the same program built
as it ships: a function is named as the linker sees it there, with the copies that the compiler made of it for some of
its callers ("name.isra.0", "name.part.0"). Functions that the traced build has only because tracing kept a copy of
them, and that the shipped build inlines everywhere, are left out."""
import subprocess
import sys
import tempfile
from pathlib import Path

from played_song import played_to_end, ran_in_most


def code_symbols(library):
    """The names of the library's code, each with its offset from the image's base."""
    base = None
    for line in subprocess.run(["x86_64-w64-mingw32-objdump", "-p", library], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        if line.startswith("ImageBase"):
            base = int(line.split()[1], 16)
    for line in subprocess.run(["x86_64-w64-mingw32-nm", "--defined-only", library], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        address, kind, name = line.split(maxsplit=2)
        if kind in "tT" and not name.startswith("."):
            yield int(address, 16) - base, name


def original(name):
    return name.split(".")[0]


def traced_runs(traced, song, seconds, count, folder):
    """For each run, the set of (library, offset) of the functions that ran in it."""
    runs = []
    for number in range(count):
        calls = Path(folder, str(number))
        calls.mkdir()
        trace = subprocess.run(["winepath", "-w", calls], capture_output=True, text=True, check=True).stdout.strip()
        with played_to_end(traced, song, seconds, {"VUMO_CALL_TRACE": trace}):
            pass
        runs.append({(library.stem, int(offset, 16)) for library in calls.glob("*.txt")
                     for offset in library.read_text().split()})
    return runs


def main():
    traced, shipped, song = sys.argv[1:4]
    seconds, count = float(sys.argv[4]), int(sys.argv[5])
    with tempfile.TemporaryDirectory() as folder:
        ran = sorted(ran_in_most(traced_runs(traced, song, seconds, count, folder), "our functions"))
    order = {}
    for library in sorted({library for library, _ in ran}):
        names = {}
        for offset, name in code_symbols(Path(traced, library)):
            names.setdefault(offset, set()).add(original(name))
        copies = {}
        for _, name in code_symbols(Path(shipped, library)):
            copies.setdefault(original(name), set()).add(name)
        for _, offset in (entry for entry in ran if entry[0] == library):
            for function in sorted(names.get(offset, ())):
                for name in sorted(copies.get(function, ())):
                    order.setdefault(name)
    print("# The functions that ran in most of several starts of the program that played an MP3 to its end, library by")
    print("# library, each library's in the order of its sources. Made by scripts/trace-start; the linker lays these")
    print("# out first in each library (cmake/layout/layout.cmake).")
    print("\n".join(order))


main()
