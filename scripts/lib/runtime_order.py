#!/usr/bin/python3 -B
"""runtime_order.py PROGRAM MAP SONG SECONDS: names the C++ runtime's functions that run as the player starts and plays.

PROGRAM is a folder of the program whose libstdc++-6.dll gives each function 64 kB of its own (deps/lib/cxx_runtime.sh
--spread), and MAP the linker's map of that DLL. Run on a desk: starts the player with SONG, and after SECONDS reads
which pages of the runtime's code are in memory. The kernel maps 64 kB around each page that runs, so a block in memory
is a function that ran. Prints their names, one a line, in the order in which they lie in the runtime."""
import os
import re
import struct
import subprocess
import sys
import time

BLOCK = 0x10000


def placed_functions(map_file):
    """(offset from the image's base, size, name) of each function, from the part of the map that places them."""
    text = open(map_file).read()
    placed = text.split("Linker script and memory map", 1)[1]
    base = int(re.search(r"^\s*0x([0-9a-f]+)\s+__image_base__ = ", placed, re.M)[1], 16)
    return [(int(address, 16) - base, int(size, 16), name)
            for name, address, size in re.findall(r"^ \.text\$(\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+) ", placed, re.M)
            if int(address, 16)]


def resident_offsets(pid, library):
    """The offsets from the library's base of its code pages that are in memory."""
    maps = [line.split() for line in open(f"/proc/{pid}/maps")]
    mapped = [fields for fields in maps if len(fields) > 5 and fields[5].endswith("/" + library)]
    base = min(int(fields[0].split("-")[0], 16) for fields in mapped)
    offsets = []
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        for fields in mapped:
            if "x" not in fields[1]:
                continue
            start, end = (int(value, 16) for value in fields[0].split("-"))
            pagemap.seek(start // 4096 * 8)
            entries = pagemap.read((end - start) // 4096 * 8)
            offsets += [start - base + index * 4096 for index in range((end - start) // 4096)
                        if struct.unpack_from("<Q", entries, index * 8)[0] >> 63]
    return offsets


def player_process():
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if open(f"/proc/{pid}/comm").read().strip() == "vumo_player.exe" and \
                    os.environ["WINEPREFIX"].encode() in open(f"/proc/{pid}/environ", "rb").read():
                return pid
        except OSError:
            pass
    sys.exit("the player did not start")


def main():
    program, map_file, song, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    player = subprocess.Popen(["wine", os.path.join(program, "vumo_player.exe"),
                               subprocess.run(["winepath", "-w", song], capture_output=True, text=True).stdout.strip()],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    blocks = {offset // BLOCK for offset in resident_offsets(player_process(), "libstdc++-6.dll")}
    subprocess.run(["wineserver", "-k"])
    player.wait()
    for offset, size, name in placed_functions(map_file):
        if any(block in blocks for block in range(offset // BLOCK, (offset + max(size, 1) - 1) // BLOCK + 1)):
            print(name)


main()
