#!/usr/bin/python3 -B
"""start_order.py TRACED_PROGRAM TRACE PROGRAM: names the functions of a call trace in the order they first ran.

TRACED_PROGRAM is the folder of the program built with VUMO_TRACE_CALLS, and TRACE the folder into which it wrote, for
each library, the offsets of its functions in the order in which they first ran. PROGRAM is the folder of the same
program built as it ships: a function is named as the linker sees it there, with the copies that the compiler made of
it for some of its callers ("name.isra.0", "name.part.0"). Functions that the traced build has only because tracing
kept a copy of them, and that the shipped build inlines everywhere, are left out."""
import subprocess
import sys
from pathlib import Path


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


def main():
    traced, trace, shipped = (Path(folder) for folder in sys.argv[1:])
    order = {}
    for calls in sorted(trace.glob("*.txt")):
        names = {}
        for offset, name in code_symbols(traced / calls.stem):
            names.setdefault(offset, set()).add(original(name))
        copies = {}
        for _, name in code_symbols(shipped / calls.stem):
            copies.setdefault(original(name), set()).add(name)
        for offset in calls.read_text().split():
            for function in sorted(names.get(int(offset, 16), ())):
                for name in sorted(copies.get(function, ())):
                    order.setdefault(name)
    print("# The functions that ran while the program started and played an MP3, in the order in which they first ran.")
    print("# Made by scripts/trace-start; the linker lays these out first in each library (cmake/layout/layout.cmake).")
    print("\n".join(order))


main()
