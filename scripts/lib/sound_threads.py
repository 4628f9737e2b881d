"""Gives Wine's sound timer threads the priority that Windows gives the threads feeding a sound card.

Wine's sound driver wakes every 20 ms to move what a program has queued into the sound server, which holds only about
50 to 100 ms of it. Wine asks for a time-critical thread, but here it leaves thread priorities to nobody, so on a busy
machine a wake-up that comes 50 ms late lets the sink run dry, and the recording holds 150 ms of silence that no program
put there. The watch finds those threads by the name that Wine gives them and raises them above everything else on the
desk, which runs at a raised priority itself; it needs root, like that raise.
"""
import contextlib
import os
import threading
import time

SOUND_THREAD = "winepulse_timer"
PRIORITY = -20
INTERVAL_SECONDS = 0.02
# Wine names a thread as it starts; one that has kept another name this long keeps it.
NAMING_SECONDS = 1.0


def is_wine(pid):
    with contextlib.suppress(OSError):
        return "wine" in os.path.basename(os.readlink(f"/proc/{pid}/exe"))
    return False


def thread_name(pid, tid):
    with contextlib.suppress(OSError), open(f"/proc/{pid}/task/{tid}/comm") as file:
        return file.read().strip()
    return ""


class Watch:
    def __init__(self):
        self.wine_processes = {}  # pid -> whether it is a Wine process
        self.threads = {}  # (pid, tid) -> when it was first seen, or None once settled

    def look(self):
        now = time.monotonic()
        pids = [int(entry.name) for entry in os.scandir("/proc") if entry.name.isdigit()]
        self.wine_processes = {pid: self.wine_processes.get(pid) for pid in pids}
        seen = {}
        for pid in pids:
            if self.wine_processes[pid] is None:
                self.wine_processes[pid] = is_wine(pid)
            if not self.wine_processes[pid]:
                continue
            with contextlib.suppress(OSError):
                for entry in os.scandir(f"/proc/{pid}/task"):
                    key = (pid, int(entry.name))
                    first_seen = self.threads.get(key, now)
                    if first_seen is not None:
                        first_seen = self.settle(key, first_seen, now)
                    seen[key] = first_seen
        self.threads = seen

    @staticmethod
    def settle(key, first_seen, now):
        if thread_name(*key) == SOUND_THREAD:
            with contextlib.suppress(OSError):
                os.setpriority(os.PRIO_PROCESS, key[1], PRIORITY)
            return None
        return None if now - first_seen > NAMING_SECONDS else first_seen


@contextlib.contextmanager
def sound_threads_favoured():
    if os.geteuid() != 0:
        yield
        return
    stop = threading.Event()

    def keep_watching():
        watch = Watch()
        while not stop.wait(INTERVAL_SECONDS):
            watch.look()

    watcher = threading.Thread(target=keep_watching, daemon=True)
    watcher.start()
    try:
        yield
    finally:
        stop.set()
        watcher.join()
