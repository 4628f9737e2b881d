// The `silence_remover` component: gives each track a detector, and hands out what that clears a block at a time.
// The session's thread calls it; the UI thread only switches it on and off.
#pragma once

#include "contracts/silence_remover.h"
#include "playback/silence_detector.h"

#include <atomic>
#include <optional>

class silence_trimmer final : public created_component<silence_remover> {
public:
    // Switches the live instances, and those that are created later.
    static void set_all_enabled(bool enabled);

    silence_trimmer();
    ~silence_trimmer() override;

    void set_enabled(bool enabled) override { enabled_ = enabled; }
    bool is_enabled() override { return enabled_; }
    void* process(const audio_format& format, void* data, int bytes, int& out_bytes) override;
    int get_pending() override { return detector_ ? detector_->pending() : 0; }
    void reset() override;
    void start_track(double duration) override;
    void seek(double position) override;
    void end_of_stream() override;

private:
    struct new_track {
        double duration;
        std::optional<double> seek_position = {};
    };

    void create_detector(const new_track& track, const audio_format& format);

    std::atomic<bool> enabled_;
    std::optional<new_track> new_track_; // until its first block tells the format
    std::unique_ptr<silence_detector> detector_;
    std::vector<std::byte> out_buffer_; // as large as the track's largest block
};
