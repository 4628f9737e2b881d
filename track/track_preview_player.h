// Decodes one track record from its start to its end into a sink, on a thread of its own: the track editor's preview
// through the sound device, and its split by silence through a detector.
//
// The UI thread starts, stops, pauses and seeks; the decoding thread writes the position. Those are single values
// and need no lock. The listener is called on the decoding thread.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"
#include "contracts/list_info.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class output;

class decode_sink {
public:
    virtual ~decode_sink() = default;
    // The bytes taken; negative on failure.
    virtual int write(const audio_format& format, const void* data, int bytes) = 0;
    virtual void pause(bool /*paused*/) {}
    // Bytes taken and not yet heard.
    virtual int get_latency() { return 0; }
    virtual bool is_drained() { return true; }
    virtual void flush() {}
    // True once the sink can take nothing more, so that decoding on would be heard by nobody.
    virtual bool has_failed() { return false; }
};

class preview_listener {
public:
    virtual void on_preview_start() = 0;
    virtual void on_preview_end() = 0;

protected:
    ~preview_listener() = default;
};

// The output named "DirectSound", made at the first write. Once it cannot be made or opened, it has failed.
class preview_output final : public decode_sink {
public:
    preview_output();
    ~preview_output() override;

    int write(const audio_format& format, const void* data, int bytes) override;
    void pause(bool paused) override;
    int get_latency() override;
    bool is_drained() override;
    void flush() override;
    bool has_failed() override { return failed_; }

private:
    component_ptr<output> device_;
    std::atomic<bool> failed_ = false;
};

class track_preview_player {
public:
    ~track_preview_player();

    // False when the track cannot be opened. The sink and the listener must outlive the player. The run ends at the
    // end of the track, at `stop`, or when the sink has failed.
    bool start(const list_info& track, decode_sink& sink, preview_listener* listener);
    // Waits for the thread to end.
    void stop();

    bool is_running() const { return running_; }
    // Seconds from the start of the track, as heard.
    double position() const { return position_; }
    double duration() const { return duration_; }
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }
    void seek(double seconds);

private:
    void run();
    void say_started();

    list_info track_;
    decode_sink* sink_ = nullptr;
    preview_listener* listener_ = nullptr;
    std::atomic<bool> running_ = false, paused_ = false;
    // Set once the track is open or the run has ended. Not an atomic's own wait: this compiler's runtime can miss its
    // wake-up, and the start would then wait for the whole track.
    bool started_ = false;
    std::mutex start_lock_;
    std::condition_variable started_changed_;
    std::atomic<double> position_ = 0, seek_request_ = -1, duration_ = 0;
    std::thread thread_;
};
