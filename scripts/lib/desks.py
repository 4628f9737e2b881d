"""A desk is a private Windows machine: a display, a window manager, a sound sink and a Wine prefix."""
import fcntl
import hashlib
import json
import os
import select
import shutil
import subprocess
import sys
import time
from pathlib import Path

KEEPER_SOURCE = Path(__file__).with_name("desk_keeper.cpp")
SCREEN = "1280x1024x24"
START_SECONDS = 120
# Raise this when build_template changes what it makes.
TEMPLATE_REVISION = 1


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def wine_settings(prefix, locales):
    # Without a debugger a crash ends the process; without Mono and Gecko nothing is downloaded.
    return {"WINEPREFIX": str(prefix), "WINEDEBUG": os.environ.get("WINEDEBUG", "-all"),
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d",
            "LOCPATH": str(locales), "LC_ALL": "ko_KR.UTF-8", "LANGUAGE": "en"}


def private_environment(prefix, locales, home):
    """Cut off from the user's own display, sound and files."""
    inherited = {name: value for name, value in os.environ.items()
                 if not name.startswith(("XDG_", "WINE", "PULSE_", "DBUS_", "WAYLAND_", "DISPLAY"))}
    return inherited | wine_settings(prefix, locales) | dict.fromkeys(("HOME", "TMPDIR", "XDG_RUNTIME_DIR"), str(home))


def build_template(folder, log):
    def run(*command, **options):
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log, check=True, **options)

    prefix, locales, home = folder / "prefix", folder / "locales", folder / "home"
    for path in (prefix, locales, home):
        path.mkdir(parents=True)
    run("localedef", "-i", "ko_KR", "-f", "UTF-8", locales / "ko_KR.UTF-8")
    run("x86_64-w64-mingw32-g++-posix", "-static", "-s", "-o", folder / "desk_keeper.exe", KEEPER_SOURCE)
    environment = private_environment(prefix, locales, home)
    run("wine", "wineboot", "--init", env=environment)
    run("wineserver", "--wait", env=environment)
    # Debian's Wine notes here where its server lives; each copy needs a server of its own.
    (prefix / "wineserver").unlink(missing_ok=True)
    for link in [path for path in (prefix / "drive_c/users").rglob("*") if path.is_symlink()]:
        link.unlink()
        link.mkdir()


def template():
    """The folder with the Korean locale and a new Wine prefix; made once for each installation of Wine."""
    cache = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "vumo/desk"
    wine = os.stat(shutil.which("wine"))
    key = hashlib.sha256(f"{TEMPLATE_REVISION} {wine.st_ino} {wine.st_mtime}".encode() + KEEPER_SOURCE.read_bytes())
    folder = cache / key.hexdigest()[:12]
    cache.mkdir(parents=True, exist_ok=True)
    with open(cache / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not (folder / "complete").exists():
            shutil.rmtree(folder, ignore_errors=True)
            with open(cache / "log", "w") as log:
                try:
                    build_template(folder, log)
                except subprocess.CalledProcessError as error:
                    sys.exit(f"Cannot make a Wine prefix: {error.cmd[0]} failed; see {log.name}")
            (folder / "complete").touch()
    return folder


def clone_prefix(source, target):
    """Copies the registry and the user's folders, and shares the system folders, where no program writes."""
    windows = source / "drive_c/windows"
    shared = [path.name for path in windows.iterdir() if path.is_dir() and path.name != "temp"]
    shutil.copytree(source, target, symlinks=True, ignore=lambda folder, _: shared if Path(folder) == windows else [])
    for name in shared:
        (target / "drive_c/windows" / name).symlink_to(windows / name)


class Desk:
    """Starts in steps, so that several desks can start side by side. The caller ends the processes."""

    def __init__(self, folder, template_folder):
        self.folder = folder
        self.keeper_path = template_folder / "desk_keeper.exe"
        folder.mkdir(mode=0o700)
        clone_prefix(template_folder / "prefix", folder / "prefix")
        self.log = open(folder / "log", "w")
        self.environment = private_environment(folder / "prefix", template_folder / "locales", folder)
        self.environment["PULSE_SERVER"] = f"unix:{folder}/sound"
        # Wine by itself keeps 30 ms ahead of the sink, which a busy machine turns into dropouts.
        self.environment["PULSE_LATENCY_MSEC"] = "200"
        self.display = self.spawn("Xvfb", "-displayfd", "1", "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset",
                                  "-extension", "GLX", stdout=subprocess.PIPE)
        # Without rewinds the sink's monitor hears each sample once, from the first on.
        self.spawn("pulseaudio", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm",
                   "-L", "module-null-sink sink_name=speakers rate=44100 format=s16le channels=2 norewinds=1",
                   "-L", f"module-native-protocol-unix auth-anonymous=1 socket={folder}/sound")

    def start_windows(self):
        self.environment["DISPLAY"] = ":" + self.first_line(self.display, "the display")
        # A desktop session loads the X resources at its start. Without them each query of a default reads the
        # user's resource files again, which a program pays for on every drawing of a window.
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        "*customization:\t-color\n"], env=self.environment, stdin=subprocess.DEVNULL,
                       stdout=self.log, stderr=self.log, check=True)
        self.spawn("openbox", "--sm-disable", "--startup", f"touch {self.folder}/managed")
        self.keeper = self.spawn("wine", self.keeper_path, stdout=subprocess.PIPE)

    def wait_until_ready(self):
        self.first_line(self.keeper, "Wine")
        self.wait_for_file("managed", "the window manager")
        self.wait_for_file("sound", "the sound sink")
        (self.folder / "environment.json").write_text(json.dumps(self.environment))

    def stop_display(self):
        """Lets the display remove its socket, which lies outside the desk's folder."""
        self.display.terminate()
        self.display.wait()

    def spawn(self, *command, stdout=None):
        return subprocess.Popen(["setpriv", "--pdeathsig", "TERM", *command], env=self.environment, cwd=self.folder,
                                stdin=subprocess.DEVNULL, stdout=stdout or self.log, stderr=self.log,
                                start_new_session=True)

    def first_line(self, process, what):
        readable, _, _ = select.select([process.stdout], [], [], START_SECONDS)
        line = process.stdout.readline().decode().strip() if readable else ""
        return line or self.fail(what)

    def wait_for_file(self, name, what):
        deadline = time.monotonic() + START_SECONDS
        while not (self.folder / name).exists():
            if time.monotonic() > deadline:
                self.fail(what)
            time.sleep(0.01)

    def fail(self, what):
        sys.exit(f"Cannot start {what}:\n{(self.folder / 'log').read_text(errors='replace')}")
