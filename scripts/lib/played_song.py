"""Plays a song in the player on the current desk to its end, a point of the play that a busy machine does not move:
by then the player has started, played every part of the song and drawn it, and stopped."""
import contextlib
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

RATE, CHANNELS, SAMPLE_SIZE = 44100, 2, 2
PAGE = 4096
# The song has ended when the sink has heard it and then this much silence.
SILENCE_SECONDS = 1.5
# How long a start and a play may take on a busy machine before the run gives up.
LONGEST_SECONDS = 120


def song_heard(recorder, song_seconds):
    """Reads the sink's monitor until it has heard at least song_seconds of sound followed by silence."""
    block = RATE * CHANNELS * SAMPLE_SIZE // 10
    heard = silent = 0
    deadline = time.monotonic() + LONGEST_SECONDS
    while time.monotonic() < deadline:
        data = recorder.stdout.read(block)
        if not data:
            break
        if data.strip(b"\0"):
            heard, silent = heard + 1, 0
        elif heard:
            silent += 1
        if heard >= song_seconds * 10 and silent >= SILENCE_SECONDS * 10:
            return True
    return False


def fresh_copy(program, folder):
    """The player keeps its settings and lists beside itself; a copy of its code starts as a new installation does,
    whatever earlier runs left there. Each file is written a page at a time, so that the kernel caches it in pages of
    their own: a file copied in one go, as the linker writes it, lies in blocks of pages that the kernel may map whole
    around a page that runs, the more of them the less memory is in use, and so what else was in memory decided which
    of the neighbours of code that ran seemed to have run too."""
    for path in Path(program).iterdir():
        if path.suffix in (".dll", ".exe"):
            with open(path, "rb") as source, open(Path(folder, path.name), "wb", buffering=0) as copy:
                while page := source.read(PAGE):
                    copy.write(page)


@contextlib.contextmanager
def played_to_end(program, song, song_seconds, environment=None):
    """Starts a fresh copy of the player of the folder with the song, yields the copy's folder once the song has ended,
    and ends the player after the block. Exits with a message when the song is not heard to its end."""
    with tempfile.TemporaryDirectory(prefix="vumo-play-") as folder:
        fresh_copy(program, folder)
        recorder = subprocess.Popen(["parec", "-d", "speakers.monitor"], stdout=subprocess.PIPE)
        song_path = subprocess.run(["winepath", "-w", song], capture_output=True, text=True,
                                   check=True).stdout.strip()
        player = subprocess.Popen(["wine", os.path.join(folder, "vumo_player.exe"), song_path],
                                  env={**os.environ, **(environment or {})}, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            if not song_heard(recorder, song_seconds * 0.9):
                sys.exit(f"the player in {program} did not play {song} to its end")
            yield folder
        finally:
            recorder.kill()
            recorder.wait()
            subprocess.run(["wineserver", "-k"])
            player.wait()


def ran_in_most(runs, what):
    """What ran in more than half of the runs, each a set. What the threads' timing makes run in one play and not in
    another, such as a path taken when a buffer runs dry, stays out unless it runs in most plays. Says how many ran in
    some of the plays only: the more of them, the nearer the lists are to changing from one trace to the next."""
    counts = {}
    for run in runs:
        for entry in run:
            counts[entry] = counts.get(entry, 0) + 1
    kept = {entry for entry, count in counts.items() if 2 * count > len(runs)}
    unsettled = sum(count < len(runs) for count in counts.values())
    print(f"{what}: {len(kept)} ran in most of {len(runs)} plays, {unsettled} in some of them only", file=sys.stderr)
    return kept
