#!/usr/bin/python3 -B
"""run_unattended.py PRESET [FILE...]

Plays files on the current desk for nobody to see or hear, and keeps a screenshot and the sound in build/run/."""
import shutil
import subprocess
import sys
import time
import wave
from pathlib import Path

from desks import windows_path

BUILD = Path(__file__).resolve().parents[2] / "build"
RESULTS = BUILD / "run"
RECORDING = RESULTS / "sound.pcm"
RATE, CHANNELS, SAMPLE_SIZE = 44100, 2, 2
START_SECONDS = 30
SCREENSHOT_AFTER_SECONDS = 1.5
END_SILENCE_SECONDS = 3
LONGEST_SECONDS = 60
CLOSE_SECONDS = 10


def make_tune():
    notes = []
    for note in "C4 E4 G4 C5 A4 F4 D4 B3 C4 G4 E4 C4".split():
        notes += [":", "synth", "0.35", "pluck", note, "fade", "0", "0.35", "0.1", "gain", "-6"]
    path = RESULTS / "tune.ogg"
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", str(CHANNELS), "--comment", "TITLE=작은 노래",
                    "--add-comment", "ARTIST=VuMo", path, *notes[1:]], check=True)
    return windows_path(path)


def copy_program(preset):
    """The player keeps its settings and lists beside itself; a copy starts as a new installation does."""
    folder = RESULTS / "program"
    folder.mkdir()
    for path in (BUILD / preset / "bin").iterdir():
        if path.suffix in (".dll", ".exe", ".txt"):
            shutil.copy(path, folder)
    return folder / "vumo_player.exe"


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


def has_window():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "vumo_player"],
                          stdout=subprocess.DEVNULL).returncode == 0


def has_sound(last_seconds=None):
    recorded = RECORDING.read_bytes()
    return bool(recorded[-last_seconds * RATE * CHANNELS * SAMPLE_SIZE if last_seconds else 0:].strip(b"\0"))


def save_recording(path):
    with wave.open(str(path), "wb") as file:
        file.setparams((CHANNELS, SAMPLE_SIZE, RATE, 0, "NONE", ""))
        file.writeframes(RECORDING.read_bytes())
    RECORDING.unlink()


def close(player):
    """Closes the player as its user would, before the desk takes its display away: a program that loses its display
    says so on the terminal."""
    if player.poll() is not None:
        return
    subprocess.run(["wine", "taskkill", "/im", "vumo_player.exe"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        player.wait(CLOSE_SECONDS)
    except subprocess.TimeoutExpired:
        player.kill()
        player.wait()


def watch(player, recorder):
    if not wait_until(lambda: has_window() or player.poll() is not None, START_SECONDS) or not has_window():
        return "The player has no window to show."
    sounded = wait_until(has_sound, START_SECONDS)
    time.sleep(SCREENSHOT_AFTER_SECONDS)
    subprocess.run(["import", "-silent", "-window", "root", RESULTS / "screenshot.png"], check=True)
    if not wait_until(lambda: not has_sound(END_SILENCE_SECONDS), LONGEST_SECONDS):
        print(f"Stopped listening after {LONGEST_SECONDS} s.")

    recorder.terminate()
    recorder.wait()
    save_recording(RESULTS / "sound.wav")
    print(f"Screenshot: {RESULTS / 'screenshot.png'}\nSound:      {RESULTS / 'sound.wav'}")
    if player.poll() is not None:
        return f"The player ended by itself, with code {player.returncode}."
    return None if sounded else "The player made no sound."


def main():
    shutil.rmtree(RESULTS, ignore_errors=True)
    RESULTS.mkdir()
    preset, files = sys.argv[1], sys.argv[2:] or [make_tune()]
    with open(RECORDING, "wb") as recording:
        recorder = subprocess.Popen(["parec", "-d", "speakers.monitor"], stdout=recording)
    if not wait_until(lambda: RECORDING.stat().st_size, START_SECONDS):
        return "Nothing arrives from the sound sink."

    player = subprocess.Popen(["wine", copy_program(preset), *files], stdin=subprocess.DEVNULL)
    try:
        return watch(player, recorder)
    finally:
        close(player)


sys.exit(main())
