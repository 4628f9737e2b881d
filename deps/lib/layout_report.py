#!/usr/bin/python3 -B
"""layout_report.py TRIPLET PROGRAM ORDER [--at-least PERCENT]: says how many of the functions that ORDER names the
linker laid out first in the program's libraries, and exits with 1 where that is less than PERCENT of them.

The linker lays out the functions of the first ORDER file that deps/lib/linker_script.py reads between two marks that
it defines. A name that the code no longer has (a function renamed or removed since scripts/trace-start wrote the
file) is placed nowhere, and what ran in its place lies far down the library, keeping more of it in memory. A name is
placed where some library or program of PROGRAM has it at or before the mark that ends the list. The 32-bit names
differ from the 64-bit ones that the file holds where a type's size does (size_t is "y" in 64 bits, "j" in 32): those
are placed nowhere in a 32-bit build."""
import re
import subprocess
import sys
from pathlib import Path

END_MARK = "___first_order_end__"


def placed_names(triplet, library):
    """The names of the code that lies before the end mark, as the 64-bit names are written."""
    lines = subprocess.run([f"{triplet}-nm", "--defined-only", library], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    symbols = [(int(address, 16), kind, name) for address, kind, name in
               (line.split(maxsplit=2) for line in lines if len(line.split()) == 3)]
    end = next((address for address, _, name in symbols if name == END_MARK), None)
    if end is None:
        return set()
    names = set()
    for address, kind, name in symbols:
        if kind in "tT" and address < end:
            if triplet.startswith("i686"):
                # The 32-bit names carry one more underscore, and a stdcall function the size of its arguments.
                name = re.sub(r"@\d+$", "", name.removeprefix("_"))
            names.add(name)
    return names


def main():
    arguments = sys.argv[1:]
    at_least = None
    if "--at-least" in arguments:
        at = arguments.index("--at-least")
        at_least = float(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) != 3:
        sys.exit(__doc__.split("\n")[0])
    triplet, program, order = arguments[0], Path(arguments[1]), Path(arguments[2])
    listed = [line.strip() for line in order.open() if line.strip() and not line.startswith("#")]
    placed = set()
    for library in sorted(program.glob("vumo_*.dll")) + sorted(program.glob("vumo_*.exe")):
        placed |= placed_names(triplet, library)
    missing = [name for name in listed if name not in placed]
    share = 100.0 * (len(listed) - len(missing)) / max(len(listed), 1)
    print(f"{order.name}: the linker laid out {len(listed) - len(missing)} of its {len(listed)} functions first "
          f"({share:.1f}%)")
    for name in missing[:10]:
        print(f"  not placed: {name}")
    if len(missing) > 10:
        print(f"  and {len(missing) - 10} more")
    if at_least is not None and share < at_least:
        print(f"Fewer than {at_least:g}% of the functions that {order.name} names were placed: the code changed since "
              "scripts/trace-start wrote it. Run scripts/trace-start again.")
        sys.exit(1)


main()
