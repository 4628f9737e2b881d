#!/usr/bin/python3 -B
"""launch.py PROGRAM.exe [ARGUMENT...]

Runs a test or benchmark program alone on a free desk, from a private program directory, within its time-out.
PROGRAM.json, written by cmake/testing.cmake, says what the directory holds.
"""
import bisect
import contextlib
import fcntl
import functools
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

from desks import SCREEN, windows_path
from processes import kill_descendants, owning_descendants

WIDE_LITERAL = re.compile(r'L"(?:[^"\\]|\\.)*"(?: L"(?:[^"\\]|\\.)*")*')
WIDE_PIECE = re.compile(r'\\x([0-9A-F]{2,4})(?:" L")?|\\.')
STACK_FRAME = re.compile(r"^  frame (\S+) (0x[0-9a-f]+)$")
# A fault that Wine's heap checker found, as it prints it: the thread, the class and the channel.
HEAP_FAULT = re.compile(r"^[0-9a-f]{4,}:(?:warn|err):heap:")


@contextlib.contextmanager
def free_desk(pool):
    while True:
        for description in sorted(pool.glob("*/environment.json")):
            with open(description) as file:
                try:
                    fcntl.flock(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    continue
                yield json.load(file)
                return
        time.sleep(0.05)


def fill_program_directory(folder, program, manifest):
    # What is not ours (runtimes, texts, the cast server's configuration) is always there; of our own libraries and
    # programs only those asked for.
    shipped = [path for path in Path(manifest["program_dir"]).iterdir()
               if path.suffix in (".dll", ".exe", ".txt", ".xml")]
    wanted = [path for path in shipped if manifest["all"] or not path.name.startswith("vumo_")]
    folder.mkdir()
    for path in {program, *wanted, *map(Path, filter(None, manifest["files"]))}:
        place = os.link if path.suffix in (".dll", ".exe") else shutil.copy
        place(path, folder / path.name)


def with_readable_wide_texts(line):
    """GoogleTest prints L"한" as L"\\xD55C"."""
    def character(piece):
        code = int(piece[1] or "0", 16)
        return chr(code) if code >= 0xA0 else piece[0]

    line = WIDE_LITERAL.sub(lambda literal: WIDE_PIECE.sub(character, literal[0]), line)
    return line.encode("utf-16", "surrogatepass").decode("utf-16", "backslashreplace")


PE32_MAGIC, PE32_PLUS_MAGIC = 0x10B, 0x20B
MACHINE_I386 = 0x14C


def image_header(module):
    """The architecture's tools prefix and the image base, from the PE header: 32-bit images keep it in four bytes."""
    with open(module, "rb") as file:
        headers = file.read(4096)
    header = struct.unpack_from("<I", headers, 0x3C)[0]
    machine, = struct.unpack_from("<H", headers, header + 4)
    magic, = struct.unpack_from("<H", headers, header + 0x18)
    if magic == PE32_MAGIC:
        base, = struct.unpack_from("<I", headers, header + 0x34)
    elif magic == PE32_PLUS_MAGIC:
        base, = struct.unpack_from("<Q", headers, header + 0x30)
    else:
        raise ValueError(f"{module} is no PE image")
    return ("i686" if machine == MACHINE_I386 else "x86_64") + "-w64-mingw32-", base


@functools.cache
def functions_of(module):
    """Pairs of offset and name, in order."""
    tools, base = image_header(module)
    listing = subprocess.run([tools + "nm", "-nC", module], capture_output=True, text=True).stdout
    return [(int(address, 16) - base, name) for address, name in re.findall(r"^(\w+) [Tt] ([^.].*)", listing, re.M)]


def with_function_name(line, folder):
    frame = STACK_FRAME.match(line)
    if not frame or not (folder / frame[1]).exists():
        return line
    functions = functions_of(folder / frame[1])
    index = bisect.bisect_right(functions, int(frame[2], 16), key=lambda function: function[0])
    return f"{line} {functions[index - 1][1][:200]}" if 0 < index < len(functions) else line


def relay(output, folder, heap_faults):
    for raw in output:
        line = raw.decode(errors="backslashreplace").rstrip("\r\n")
        if HEAP_FAULT.match(line):
            heap_faults.append(line)
        print(with_function_name(with_readable_wide_texts(line), folder), flush=True)


def photograph_desk(folder, environment):
    """A message box that nobody answers is a common way to hang, and only a picture of the desk shows its text."""
    with contextlib.suppress(subprocess.SubprocessError, OSError):
        subprocess.run(["import", "-window", "root", folder.parent / "desk_at_timeout.png"], env=environment,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=30)


def run(command, folder, environment, seconds, heap_checked):
    """Returns what went wrong, or None. With the heap checked, what is freed is filled, so that a block used after its
    free shows, and each fault that the checker finds is printed by the process that made it."""
    # GoogleTest makes this file and removes it at its end; a program that exits half-way leaves it.
    unfinished = folder.parent / "unfinished"
    checker = {"WINEDEBUG": "-all,warn+heap"} if heap_checked else {}
    process = subprocess.Popen(["wine", *command], cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT,
                               env=environment | checker | {"TEST_PREMATURE_EXIT_FILE": windows_path(unfinished)})
    heap_faults = []
    relaying = threading.Thread(target=relay, args=(process.stdout, folder, heap_faults), daemon=True)
    relaying.start()
    try:
        code = process.wait(seconds)
        trouble = f"ended with code {code}" if code else "ended half-way" if unfinished.exists() else None
    except subprocess.TimeoutExpired:
        trouble = f"timed out after {seconds} s"
        photograph_desk(folder, environment)
    # The output ends with the program, unless something that it started still holds the pipe.
    relaying.join(0 if process.returncode is None else 10 if trouble else 1)
    kill_descendants()
    relaying.join(10)
    if heap_faults and not trouble:
        trouble = f"passed, but Wine's heap checker found {len(heap_faults)} faults, the first: {heap_faults[0]}"
    return trouble


def release_input(environment):
    """What a test held down at its end would stay down for the next one on this desk, and a menu of the window
    manager that a stray click opened would keep the pointer and the keys. The pointer goes to the screen's far corner:
    left where it was, it would rest on a control of the next test's window as soon as that opened in the same place,
    and that control's tip would cover its neighbours in the test's pictures."""
    width, height = (int(side) for side in SCREEN.split("x")[:2])
    subprocess.run(f"xdotool mouseup 1 mouseup 3 keyup shift ctrl alt key Escape mousemove {width - 1} {height - 1}"
                   .split(), env=environment)


def desk_servers(environment):
    """The process ids of the desk's display and Wine's server, which share the desk's prefix. The window watcher reads
    how long the machine kept them from a processor, and leaves that time to the machine."""
    prefix = f"WINEPREFIX={environment['WINEPREFIX']}".encode()
    found = []
    for process in Path("/proc").iterdir():
        with contextlib.suppress(OSError):
            if (process.name.isdigit() and re.fullmatch(r"Xvfb|wineserver\w*", (process / "comm").read_text().strip())
                    and prefix in (process / "environ").read_bytes().split(b"\0")):
                found.append(process.name)
    return " ".join(found)


def run_name(program, arguments):
    selected = [argument.partition("=")[2] for argument in arguments if argument.startswith("--gtest_filter=")]
    return re.sub(r"[^\w.]", "_", ".".join([program.stem, *selected]))[:200]


def keep_files(private, kept):
    """Moves a failed run's files to where they are looked for, and says where they went. A place once taken stays its
    failure's, for the failure's line names it: two tests may run the same child test side by side, and a failed test
    runs once more after it has failed, and then the later failure's files go to a name of their own beside it.
    scripts/test clears the places as it starts."""
    kept.parent.mkdir(exist_ok=True)
    try:
        os.rename(private, kept)
        return kept
    except OSError:
        beside = kept.with_name(f"{kept.name}.{private.name}")
        os.rename(private, beside)
        return beside


def main():
    if "VUMO_DESKS" not in os.environ:
        desk = Path(__file__).resolve().parents[1] / "desk"
        os.execv(desk, [desk, *sys.argv])
    program, arguments = Path(sys.argv[1]).resolve(), sys.argv[2:]
    manifest = json.loads(program.with_suffix(".json").read_text())
    build = Path(manifest["build_dir"])
    kept = build / "failed" / run_name(program, arguments)
    (build / "runs").mkdir(exist_ok=True)

    with free_desk(Path(os.environ["VUMO_DESKS"])) as environment, \
            tempfile.TemporaryDirectory(prefix="", dir=build / "runs") as private, owning_descendants():
        folder = Path(private, "program")
        fill_program_directory(folder, program, manifest)
        environment |= {"VUMO_RUN_DIR": windows_path(private), "VUMO_BUILD_DIR": windows_path(build),
                        "VUMO_DESK_SERVERS": desk_servers(environment)}
        seconds = int(os.environ.get("VUMO_TIMEOUT", manifest["timeout"]))
        trouble = run([folder / program.name, *arguments], folder, environment, seconds,
                      manifest.get("heap_checked", False) or "VUMO_HEAP_CHECKED" in os.environ)
        release_input(environment)
        if trouble:
            kept = keep_files(Path(private), kept)
            print(f"{program.name} {trouble}; its files are kept in {kept}")
        return 1 if trouble else 0


sys.stdout.reconfigure(encoding="utf-8")
sys.exit(main())
