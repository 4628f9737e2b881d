"""Makes sure that nothing a script has started outlives it, however its children detach themselves."""
import contextlib
import ctypes
import glob
import os
import signal
import sys

PR_SET_CHILD_SUBREAPER = 36
ADDR_NO_RANDOMIZE = 0x40000
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def children():
    found = []
    for status in glob.glob("/proc/[0-9]*/stat"):
        with contextlib.suppress(OSError, IndexError), open(status, "rb") as file:
            if int(file.read().rpartition(b")")[2].split()[1]) == os.getpid():
                found.append(int(status.split("/")[2]))
    return found


def kill_descendants():
    # The orphans of each generation become our children in turn. One found may have been reaped by the time it is
    # killed or waited for: it is gone all the same, and the test's result stands.
    while generation := children():
        for pid in generation:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        for pid in generation:
            with contextlib.suppress(ChildProcessError):
                os.waitpid(pid, 0)


def fix_address_layout():
    """For all that is started from now on. Debian's Wine has no preloader to reserve the addresses that Windows needs;
    when the kernel happens to put the heap on one of them, the program ends with code 1 before it has begun."""
    ctypes.CDLL(None).personality(ADDR_NO_RANDOMIZE)


@contextlib.contextmanager
def owning_descendants():
    """Every process started inside the block, directly or not, is gone when the block is left."""
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    for number in STOP_SIGNALS:
        signal.signal(number, lambda received, _: sys.exit(128 + received))
    try:
        yield
    finally:
        for number in STOP_SIGNALS:
            signal.signal(number, signal.SIG_IGN)
        kill_descendants()
