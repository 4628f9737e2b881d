#include "tests/kit/recorder.h"

#include "common/core/handles.h"
#include "tests/kit/files.h"
#include "tests/kit/wait.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kit {
namespace {

constexpr int sink_rate = 44100;
constexpr int frame_size = 4;
constexpr double sink_delay_seconds = 0.3;

// Short pauses keep a stall's measure close to its length; both witnesses cost the machine next to nothing.
constexpr DWORD server_pause_ms = 10;
constexpr DWORD recording_poll_ms = 5;
// The recorder hands the sink's sound on in pieces of about its latency; a longer wait is the machine's.
constexpr double recording_period_seconds = 0.05;
constexpr double joined_stalls_seconds = 0.03;
// A gap of the machine's outlasts the stall behind it: the stall's measure may fall short of it by one pause of its
// witness, and a stream that ran dry in the sink is heard again only once it has filled again, which takes about the
// sink's latency, longer on a busy machine (after a server stopped for 0.8 s: 0.05-0.11 s).
constexpr double stall_tolerance_seconds = 0.15;
// How far a frame may have arrived after the earliest that the recording shows for it, and so how far a gap of the
// machine's may lie beyond the stall behind it.
constexpr double arrival_slack_seconds = 0.2;

std::string format_seconds(const char* format, double first, double second = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Two threads, one for each witness, for as long as the recording runs. Times are seconds since it began.
class stall_witness {
public:
    struct stall {
        double from, to, length;
        const char* what;
    };

    explicit stall_witness(std::function<size_t()> frames)
        : frames_(std::move(frames)), server_([this] { time_server(); }), sink_([this] { watch_recording(); }) {}
    ~stall_witness() { end(); }
    stall_witness(const stall_witness&) = delete;
    stall_witness& operator=(const stall_witness&) = delete;

    // Ends the timing; what was found stays.
    void end() {
        ending_ = true;
        if (server_.joinable())
            server_.join();
        if (sink_.joinable())
            sink_.join();
    }

    std::vector<stall> stalls() const {
        const std::lock_guard lock(lock_);
        return stalls_;
    }

    // When the recording's frame arrived at the earliest, going by how soon each frame has arrived so far.
    double arrival_of(size_t frame) const {
        const std::lock_guard lock(lock_);
        return origin_ + double(frame) / sink_rate;
    }

private:
    void time_server() {
        const unique_handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        while (!ending_) {
            const double start = seconds_since(began_);
            SetEvent(event.get());
            Sleep(server_pause_ms);
            const double end = seconds_since(began_);
            note({start, end, end - start - server_pause_ms / 1000.0,
                  " in which a request to Wine's server, or a processor, kept its witness waiting"});
        }
    }

    void watch_recording() {
        size_t frames = frames_();
        double grew = seconds_since(began_);
        while (!ending_) {
            Sleep(recording_poll_ms);
            const size_t now_frames = frames_();
            if (now_frames == frames)
                continue;
            const double now = seconds_since(began_);
            note({grew, now, now - grew - recording_period_seconds,
                  " in which the recording did not grow: the sound server or its recorder was held"});
            const std::lock_guard lock(lock_);
            origin_ = std::min(origin_, now - double(now_frames) / sink_rate);
            frames = now_frames;
            grew = now;
        }
    }

    // A stall that follows the witness's last one within a round trip of it is the same stall: a machine that held
    // everything a while is often slow for a while after too.
    void note(const stall& found) {
        if (found.length < 0.01)
            return;
        const std::lock_guard lock(lock_);
        const auto last = std::ranges::find(stalls_.rbegin(), stalls_.rend(), found.what, &stall::what);
        if (last != stalls_.rend() && found.from - last->to < joined_stalls_seconds) {
            last->to = found.to;
            last->length += found.length;
        } else {
            stalls_.push_back(found);
        }
    }

    const std::function<size_t()> frames_;
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    mutable std::mutex lock_;
    std::vector<stall> stalls_;
    double origin_ = std::numeric_limits<double>::infinity();
    std::atomic<bool> ending_ = false;
    std::thread server_, sink_;
};

recorder::recorder()
    : file_(unique_temp_path(L"pcm")),
      parec_({"sh", "-c", R"(PULSE_LATENCY_MSEC=50 exec stdbuf -o0 parec -d speakers.monitor >"$0")", file_}),
      witness_(std::make_unique<stall_witness>([this] { return frames(); })) {
    wait_for_frames(1);
}

recorder::~recorder() = default;

sound recorder::so_far() const {
    return from_pcm(read_file(file_));
}

sound recorder::next(double seconds) const {
    return from(frames(), seconds);
}

sound recorder::from(size_t first_frame, double seconds) const {
    const size_t count = static_cast<size_t>(seconds * sink_rate + 0.5);
    wait_for_frames(first_frame + count);
    return so_far().slice(first_frame, count);
}

bool recorder::wait_for_sound() const {
    return wait_until([&] { return read_file(file_).find_first_not_of('\0') != std::string::npos; });
}

sound recorder::stop() {
    wait_for_frames(frames() + static_cast<size_t>(sink_delay_seconds * sink_rate));
    parec_.stop();
    witness_->end();
    return so_far();
}

sound recorder::less_the_machines_gaps(const sound& part, size_t first_frame) const {
    const std::vector<stall_witness::stall> stalls = witness_->stalls();
    const auto silent = [&](size_t frame) {
        for (int channel = 0; channel < part.channels; ++channel)
            if (part.samples[frame * part.channels + channel] != 0)
                return false;
        return true;
    };
    // The longest stall near the gap, and whether it explains it.
    const auto nearest = [&](size_t first, size_t end) -> std::pair<const stall_witness::stall*, bool> {
        const double from = witness_->arrival_of(first_frame + first), to = witness_->arrival_of(first_frame + end);
        const stall_witness::stall* longest = nullptr;
        for (const stall_witness::stall& stall : stalls)
            if (to >= stall.from - arrival_slack_seconds && from <= stall.to + arrival_slack_seconds &&
                (!longest || stall.length > longest->length))
                longest = &stall;
        return {longest, longest && longest->length + stall_tolerance_seconds >= to - from &&
                             from >= longest->from - arrival_slack_seconds &&
                             to <= longest->to + arrival_slack_seconds};
    };
    sound kept = part;
    kept.samples.clear();
    const auto keep = [&](size_t first, size_t end) {
        kept.samples.insert(kept.samples.end(), part.samples.begin() + first * part.channels,
                            part.samples.begin() + end * part.channels);
    };
    const size_t shortest_gap = static_cast<size_t>(part.rate / 100);
    for (size_t frame = 0, end = 0; frame < part.frames(); frame = end) {
        const bool quiet = silent(frame);
        for (end = frame + 1; end < part.frames() && silent(end) == quiet;)
            ++end;
        if (!quiet || end - frame < shortest_gap) {
            keep(frame, end);
            continue;
        }
        const auto [stall, explains] = nearest(frame, end);
        const std::string at =
            format_seconds("a gap of %.0f ms at %.2f s of the recording", (end - frame) * 1000.0 / part.rate,
                           double(first_frame + frame) / part.rate);
        const std::string beside =
            stall ? format_seconds("a stall of %.2f s", stall->length) + stall->what : std::string("no stall");
        if (explains) {
            std::printf("Kept from the sink by the machine, not blamed: %s falls in %s\n", at.c_str(), beside.c_str());
        } else {
            keep(frame, end);
            // The silence before the recording's first sound is no gap.
            if (first_frame + frame > 0)
                std::printf("Not the machine's: %s (or the silence after the sound), beside it %s\n", at.c_str(),
                            beside.c_str());
        }
        std::fflush(stdout);
    }
    return kept;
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
