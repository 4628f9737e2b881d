// Plays through one looping DirectSound buffer, which is written behind its play cursor. It has no thread and never
// waits: free space, latency and the end of playback are all read off that cursor.
#pragma once

#include "common/core/handles.h"
#include "shared/output/device_output.h"

#include <mmsystem.h>

#include <dsound.h>

#include <optional>

class directsound_output : public device_output {
public:
    directsound_output();
    ~directsound_output() override { close(); }

    bool open() override;
    int write(const audio_format* format, const void* data, int bytes) override;
    void flush() override;
    void pause(bool paused) override;
    bool is_drained() override;
    void close() override;
    int get_latency() override;
    void fade_out(int ms) override;
    void rewrite(const void* data, int bytes) override;
    std::int64_t get_played_bytes() override;

private:
    // How far the cursor has moved since `is_drained` was first asked after a write.
    struct drain_progress {
        int last_cursor;
        int played = 0;
        // The audio that was still to play then; silence follows it.
        int audio_left = 0;
    };

    void level_changed() override;
    bool create_buffer();
    bool restore_if_lost();
    bool start();
    bool silence_ring();
    void forget_audio();
    std::optional<int> play_cursor() const;
    int distance(int from, int to) const { return (to - from + buffer_bytes_) % buffer_bytes_; }
    int free_bytes(int cursor) const { return write_pos_ ? distance(*write_pos_, cursor) : buffer_bytes_; }

    com_ptr<IDirectSound8> dsound_;
    com_ptr<IDirectSoundBuffer> dsbuffer_;
    int buffer_bytes_ = 0;
    std::optional<int> write_pos_; // empty until something is written; equal to the cursor when the ring is full
    std::optional<drain_progress> drain_;
    // The audio written since the ring was last empty, which ends at `write_pos_` or, draining, where silence begins.
    int audio_end_ = 0;
    int audio_run_ = 0;
    std::int64_t written_ = 0; // since the ring was last emptied
    bool playing_ = false;
};
