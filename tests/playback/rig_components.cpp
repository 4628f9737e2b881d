/*
 * Scripted parts that the playback engine runs against: players that hand out queued tracks, an
 * input for files of raw samples, outputs that play by a clock under the test's control, and
 * callbacks that write down what the engine reports. They meet in the rig, where tests set
 * switches and later compare what was heard and reported. Time passes for a device when its output
 * is written to while full or asked whether it is drained, or when a test calls device::play.
 */
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/input.h"
#include "contracts/output.h"
#include "contracts/stream.h"
#include "tests/kit/files.h"
#include "tests/playback/idle_player.h"
#include "tests/playback/rig.h"

#include <sstream>

namespace {

// Empty words at the end vanish in the trimming, so line("start", "a", "") gives "start a".
// Numbers look as a stream prints them, a bool as 1 or 0 and 2.0 as 2, and the tests compare
// against that.
template <class... Words>
std::string line(const Words&... words) {
    std::ostringstream text;
    ((text << words << ' '), ...);
    return std::string(trimmed(text.str()));
}

class player : public idle_player {
public:
    explicit player(int id) : id_(id) {}
    int get_id() override { return id_; }

    std::optional<list_info> get_next(bool, const playback_core*) override {
        rig state;
        // The hook is taken out before it runs, so it fires once. It runs ahead of the queue, so a
        // command it gives comes before the engine has its next track.
        if (auto hook = std::exchange(state->when_asked_for_next, nullptr))
            hook();
        if (state->upcoming.empty())
            return std::nullopt;
        list_info next = state->upcoming.front();
        state->upcoming.pop_front();
        return next;
    }

private:
    int id_;
};

// A file holds a format_info and then the samples.
class raw_input : public created_component<input> {
    bool accepts_file(stream* source, const wchar_t*) override { return has_extension(source->path, {L"raw"}); }
    bool open(stream* source, const list_info*, int resolution, int dither) override {
        rig()->input_request = line(source->main_player ? "main" : "mini", resolution, dither);
        source_ = source;
        return source->read(&format_, sizeof format_) == sizeof format_;
    }
    format_info* get_format(format_info* format) override { return &(*format = format_); }
    int read(void* buffer, int bytes) override {
        const int count = source_->read(buffer, bytes);
        return count > 0 ? count : -1;
    }
    void seek(double seconds) override {
        // Rounds to a whole frame before counting bytes, or a seek could land inside a frame. With
        // 4-byte frames at 44100 Hz, 2.5 s is frame 110250, 441000 bytes past the header.
        source_->seek(sizeof format_ + std::llround(seconds * format_.samplerate) * format_.frame_size(), SEEK_SET);
    }
    double get_position() override { return double(source_->tell() - sizeof format_) / format_.bytes_per_second(); }
    bool is_buffering() override { return rig()->input_buffers; }
    bool can_seek() override { return true; }
    bool accepts_content_type(const wchar_t*) override { return false; }
    void close() override {}

    stream* source_ = nullptr;
    format_info format_{audio_format()};
};

class clocked_output : public created_component<output> {
public:
    explicit clocked_output(const wchar_t* name) : name_(name) {}
    ~clocked_output() override {
        rig state;
        if (device_) {
            note("released");
            device_->released = true;
        }
    }

private:
    const wchar_t* get_name() override { return name_; }
    config_page* get_config_page() override { return nullptr; }
    bool open() override { return true; }
    void close() override {}
    void flush() override {}
    void set_volume(int volume) override { note("volume", volume); }
    void set_mute(bool muted) override { note("mute", muted); }
    void start_track(double length) override { note("start_track", length); }
    void fade_out(int ms) override { note("fade_out", ms); }

    // Queues at most half a second, 88200 bytes at 44100 Hz with 4-byte frames, and returns the
    // bytes taken: zero when there is no room or the device is paused, -1 on failure. A full queue
    // first lets the clock move 20 ms, which frees 3528 bytes; while the clock is halted, nothing
    // is freed.
    int write(const audio_format* format, const void* data, int bytes) override {
        rig state;
        if (state->writes_fail)
            return -1;
        if (std::exchange(own().format, *format) != *format)
            own().queued.clear(); // as a real device does, which is opened anew
        const int capacity = format->samplerate / 2 * format->frame_size();
        if (get_latency() >= capacity)
            wait_for_clock();
        const int taken = own().paused ? 0 : std::clamp(capacity - get_latency(), 0, bytes);
        own().queued.append(static_cast<const char*>(data), taken);
        return taken;
    }
    // Each call moves the clock, so a caller that keeps asking drains the queue. While the clock
    // is halted or the device paused, a queue that holds data stays as it is.
    bool is_drained() override {
        rig state;
        wait_for_clock();
        return own().queued.empty();
    }
    int get_latency() override {
        rig state;
        return own().queued.size();
    }
    void pause(bool paused) override {
        rig state;
        note("pause", paused);
        own().paused = paused;
    }
    // Replaces the end of what is still queued. The data is taken to end where the queue ends, so
    // the part already played is skipped: of 1000 bytes against 600 queued, the last 600 are used,
    // from offset 400.
    void rewrite(const void* data, int bytes) override {
        rig state;
        std::string& queued = own().queued;
        const size_t kept = std::min(size_t(bytes), queued.size());
        queued.replace(queued.size() - kept, kept, static_cast<const char*>(data) + (bytes - kept), kept);
    }
    void seek(double position, int fade_ms) override {
        rig state;
        note("seek", position, fade_ms);
        own().queued.clear();
        own().starved_of_room = false;
    }

    // A halted clock raises starved_of_room instead of playing, which tells a waiting test that
    // the device is full or that the engine waits for it to drain.
    void wait_for_clock() {
        own().starved_of_room = !rig()->clock_runs;
        if (rig()->clock_runs)
            own().play(0.02);
    }

    template <class... Words>
    void note(const Words&... words) {
        rig state;
        own().calls.push_back(line(words...));
    }

    // Outputs that are only asked for their name leave no trace.
    device& own() {
        if (!device_) {
            // The pointer is kept while other outputs add their devices, so the container must not
            // move its elements as it grows.
            device_ = &rig()->devices.emplace_back();
            device_->name = name_;
            device_->thread_priority = GetThreadPriority(GetCurrentThread());
        }
        return *device_;
    }

    const wchar_t* name_;
    device* device_ = nullptr;
};

struct default_output : clocked_output {
    default_output() : clocked_output(L"DirectSound") {}
};
struct other_output : clocked_output {
    other_output() : clocked_output(L"Other") {}
};

class journal : public static_component<play_callback> {
    using session = const playback_thread*;

    template <class... Words>
    static void note(const Words&... words) {
        rig()->reports.push_back(line(words...));
    }

    play_manager* get_player() override { return scripted_player(); }
    void on_track_start(session, const list_info& track, bool changed) override {
        rig state;
        note("start", to_utf8(track.title), changed ? "gapless" : "");
        // An output must have made its device before a start is reported, because back() needs
        // one.
        const device& newest = state->devices.back();
        state->frames_heard_at_start.push_back(newest.played.size() / newest.format.frame_size());
    }
    void on_track_stop(session, const list_info& track, stop_reason reason) override {
        note("stop", to_utf8(track.title), static_cast<int>(reason));
    }
    void on_next_track(session, const list_info&, const list_info* next) override {
        note("next", next ? to_utf8(next->title) : "-");
    }
    void on_seek(session, double position) override { note("seek", position); }
    void on_pause(session, bool paused) override { note("pause", paused); }
    void on_error(session, play_error error) override { note("error", static_cast<int>(error)); }
    void on_status(session, const play_status& status) override { rig()->statuses.push_back(status); }
    void on_visual(session, const audio_format&, const void* data, int bytes) override {
        rig()->visuals.emplace_back(static_cast<const char*>(data), bytes);
    }
    void on_audio(session, const audio_format&, const void* data, int bytes, int) override {
        rig()->tapped_audio.append(static_cast<const char*>(data), bytes);
    }
};

class mini_journal : public static_component<play_callback> {
    play_manager* get_player() override { return scripted_player(false); }
    void on_track_start(const playback_thread*, const list_info&, bool) override {
        ++rig()->reports_to_the_other_player;
    }
    void on_visual(const playback_thread*, const audio_format&, const void*, int) override {
        rig()->visuals.emplace_back();
    }
};

factory_component_registrar<raw_input> inputs;
factory_component_registrar<default_output> default_outputs;
factory_component_registrar<other_output> other_outputs;
static_component_registrar<journal> main_callback;
static_component_registrar<mini_journal> mini_callback;

} // namespace

void device::play(double seconds) {
    if (paused)
        return;
    // Plays whole frames and no more than is queued, since substr and erase both stop at the end
    // of the string.
    const size_t bytes = std::llround(seconds * format.samplerate) * format.frame_size();
    played += queued.substr(0, bytes);
    queued.erase(0, bytes);
    starved_of_room = false;
}

play_manager* scripted_player(bool main) {
    static player main_player(main_player_id), mini_player(mini_player_id);
    return main ? &main_player : &mini_player;
}

list_info track_of(const std::wstring& title, const kit::sound& audio, std::optional<double> declared_seconds) {
    // The struct is written byte for byte, as raw_input::open reads it back. The declared length
    // may differ from the real one, so a test can offer a track that misstates its duration.
    const format_info format{audio_format(audio.channels, audio.rate), declared_seconds.value_or(audio.seconds()),
                             1411};
    list_info track;
    track.title = title;
    track.path = kit::unique_temp_path(L"raw");
    kit::write_file(track.path,
                    std::string(reinterpret_cast<const char*>(&format), sizeof format) + kit::to_pcm(audio));
    return track;
}
