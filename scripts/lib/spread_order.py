#!/usr/bin/python3 -B
"""spread_order.py PROGRAM MAPS SONG SECONDS RUNS: names the code that runs as the player starts and plays.

PROGRAM is a folder of the program in which some libraries were linked with deps/lib/linker_script.py --spread: each
function and each archive's member that no ORDER file named has 64 kB to itself. MAPS is a folder of the linker's maps
of those libraries. Run on a desk: plays SONG, SECONDS long, to its end RUNS times, and each time reads which pages of
the libraries' code are in memory when it has ended. The kernel maps 64 kB around each page that runs, so a block in
memory is code that ran. Prints what ran in most of the runs, library by library in the order of their code, as
linker_script.py reads it: a function by its name, the code of an archive's member as "ARCHIVE:MEMBER"."""
import os
import re
import struct
import subprocess
import sys
from pathlib import Path

from played_song import played_to_end, ran_in_most

PAGE = 4096


def spread_code(map_file):
    """The image base that the map links at, and (entry, start, size) for each piece of code of its spread section."""
    text = map_file.read_text(errors="replace").split("Linker script and memory map", 1)[1]
    base = int(re.search(r"^\s*0x([0-9a-f]+)\s+__image_base__ = ", text, re.M)[1], 16)
    spread = re.search(r"^\.spread\s.*?(?=^\.\S)", text, re.M | re.S)
    pieces = []
    if not spread:
        return base, pieces
    for section, address, size, origin in re.findall(r"^ (\.text\S*)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+) (\S+)$",
                                                      spread[0], re.M):
        # An empty section lies where the next piece does.
        if not int(size, 16):
            continue
        if section.startswith(".text$"):
            entry = section[len(".text$"):]
        elif member := re.fullmatch(r".*/([^/]+\.a)\((.+)\)", origin):
            entry = f"{member[1]}:{member[2]}"
        else:
            continue
        pieces.append((entry, int(address, 16), int(size, 16)))
    return base, pieces


def image_base(library):
    for line in subprocess.run(["x86_64-w64-mingw32-objdump", "-p", library], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        if line.startswith("ImageBase"):
            return int(line.split()[1], 16)
    sys.exit(f"{library} has no image base")


def resident_code(pid, folder):
    """For each library mapped from the folder: where it lies and the addresses of its code pages in memory."""
    libraries = {}
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        for fields in (line.split() for line in open(f"/proc/{pid}/maps")):
            if len(fields) < 6 or os.path.dirname(fields[5]) != folder:
                continue
            start, end = (int(value, 16) for value in fields[0].split("-"))
            _, pages = libraries.setdefault(fields[5], (start, set()))
            if "x" not in fields[1]:
                continue
            pagemap.seek(start // PAGE * 8)
            entries = pagemap.read((end - start) // PAGE * 8)
            pages.update(start + index * PAGE for index in range((end - start) // PAGE)
                         if struct.unpack_from("<Q", entries, index * 8)[0] >> 63)
    return libraries


def player_process():
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if open(f"/proc/{pid}/comm").read().strip() == "vumo_player.exe" and \
                    os.environ["WINEPREFIX"].encode() in open(f"/proc/{pid}/environ", "rb").read():
                return pid
        except OSError:
            pass
    sys.exit("the player did not start")


def ran_code(program, spread):
    """The entries of the spread sections, library by library, with whether their code was in memory."""
    libraries = resident_code(player_process(), os.path.realpath(program))
    for library, (start, pages) in sorted(libraries.items()):
        linked_base = image_base(library)
        for entry, address, size in spread.get(linked_base, []):
            first = address - linked_base + start
            yield entry, any(page in pages for page in range(first // PAGE * PAGE, first + size, PAGE))


def main():
    program, maps, song = sys.argv[1], Path(sys.argv[2]), sys.argv[3]
    seconds, count = float(sys.argv[4]), int(sys.argv[5])
    # A map does not name its library; the base that each library was linked at is its own.
    spread = dict(spread_code(map_file) for map_file in sorted(maps.glob("*.map")))
    order, runs = {}, []
    for _ in range(count):
        with played_to_end(program, song, seconds) as copy:
            entries = list(ran_code(copy, spread))
        order.update((entry, None) for entry, _ in entries)
        runs.append({entry for entry, ran in entries if ran})
    kept = ran_in_most(runs, f"the code in {program}")
    print("\n".join(entry for entry in order if entry in kept))


main()
