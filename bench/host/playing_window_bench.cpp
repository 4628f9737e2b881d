// The processor time of a minute of playing an MP3 with the main window showing its title and spectrum, against a bare
// program that opens a window and streams PCM for the same minute.
#include "bench/support/benchmark.h"
#include "common/core/text.h"
#include "tests/kit/desktop.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <stdexcept>

namespace {

constexpr DWORD playing_ms = 60'000;
constexpr double limit = 1.35;

// Wine tells another process's time only in part, and the drawing is paid for by its server and the display too: the
// seconds of the program of that file name on this desk, of its Wine server and of its display.
double cpu_seconds(const std::wstring& name) {
    const std::string seconds = kit::python(R"(
import os
def cpu(pid):
    fields = open(f'/proc/{pid}/stat').read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')
def first(what, test):
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            if test(pid):
                return pid
        except OSError:
            pass
    sys.exit('cannot find the ' + what)
read = lambda pid, name: open(f'/proc/{pid}/{name}', 'rb').read()
environment = lambda pid: dict(entry.split(b'=', 1) for entry in read(pid, 'environ').split(b'\0') if b'=' in entry)
desk = os.environ['WINEPREFIX'].encode()
program = first('program', lambda pid: read(pid, 'comm') == sys.argv[1].encode()[:15] + b'\n' and
                environment(pid).get(b'WINEPREFIX') == desk)
server = first('Wine server', lambda pid: read(pid, 'comm').startswith(b'wineserver') and
               environment(pid).get(b'WINEPREFIX') == desk)
display = first('display', lambda pid: read(pid, 'comm') == b'Xvfb\n' and
                os.readlink(f'/proc/{pid}/cwd').encode() == environment(program)[b'HOME'])
print(sum(map(cpu, (program, server, display))))
)",
                                            {to_utf8(name)});
    return std::stod(seconds);
}

bool shows_a_window_of(const kit::process& program, HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == program.id() && IsWindowVisible(window) && !GetWindow(window, GW_OWNER);
}

// From the first sound on, so that the start is left out.
double cpu_while_playing(const std::wstring& name, const std::wstring& song) {
    kit::recorder speakers;
    if (!kit::wait_until([&] { return kit::peak(speakers.next(0.3)) == 0; }))
        throw std::runtime_error("the last program still sounds");
    const kit::recorder from_silence;
    const kit::process program(name, {song});
    if (!from_silence.wait_for_sound())
        throw std::runtime_error("the program makes no sound");
    kit::wait_for_window([&](HWND window) { return shows_a_window_of(program, window); });
    const double before = cpu_seconds(name);
    kit::pump_for(playing_ms);
    if (program.exit_code())
        throw std::runtime_error("the program ended while it played");
    return cpu_seconds(name) - before;
}

} // namespace

BENCHMARK(playing_with_the_window) {
    // Loud enough to light the spectrum, and longer than the minute measured.
    const std::wstring song = kit::fixtures::mp3(kit::tone(440, 70, 0.8));
    const double ours = cpu_while_playing(L"vumo_player.exe", song);
    const double bare = cpu_while_playing(L"bare_player.exe", song);
    bench::report("a minute of an MP3 with the main window showing, against a bare program, CPU", ours, bare, limit);
}
