#include "tests/kit/recorder.h"

#include "tests/kit/files.h"
#include "tests/kit/wait.h"

#include <windows.h>

#include <stdexcept>

namespace kit {
namespace {

constexpr int sink_rate = 44100;
constexpr int frame_size = 4;
constexpr double sink_delay_seconds = 0.3;

} // namespace

recorder::recorder()
    : file_(unique_temp_path(L"pcm")),
      parec_({"sh", "-c", R"(PULSE_LATENCY_MSEC=50 exec stdbuf -o0 parec -d speakers.monitor >"$0")", file_}) {
    wait_for_frames(1);
}

sound recorder::so_far() const {
    return from_pcm(read_file(file_));
}

sound recorder::next(double seconds) const {
    const size_t first = frames(), count = static_cast<size_t>(seconds * sink_rate + 0.5);
    wait_for_frames(first + count);
    return so_far().slice(first, count);
}

bool recorder::wait_for_sound() const {
    return wait_until([&] { return read_file(file_).find_first_not_of('\0') != std::string::npos; });
}

sound recorder::stop() {
    wait_for_frames(frames() + static_cast<size_t>(sink_delay_seconds * sink_rate));
    parec_.stop();
    return so_far();
}

size_t recorder::frames() const {
    WIN32_FILE_ATTRIBUTE_DATA file;
    return GetFileAttributesExW(file_.c_str(), GetFileExInfoStandard, &file) ? file.nFileSizeLow / frame_size : 0;
}

void recorder::wait_for_frames(size_t count) const {
    if (!wait_until([&] { return frames() >= count; }, patience_ms + static_cast<int>(count * 1000 / sink_rate)))
        throw std::runtime_error("nothing arrives from the sound sink: " + parec_.errors());
}

} // namespace kit
