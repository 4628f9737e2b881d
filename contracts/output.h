// Plays PCM on a device, and lives across tracks. Used by one thread at a time.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

#include <cstdint>

class config_page;

// Volumes are in thousandths.
inline constexpr int full_volume = 1000;

class output : public component {
public:
    static constexpr GUID kind = make_guid("{42E0B6BF-EF1B-4D78-A05D-CAAB670D1362}");

    // The name by which the settings choose the output.
    virtual const wchar_t* get_name() = 0;
    // May be null.
    virtual config_page* get_config_page() = 0;
    // Opens the device for the format last given; `write` does so by itself.
    virtual bool open() = 0;
    // The bytes taken, which may be fewer than offered and are 0 while paused; -1 when the device cannot be opened.
    // A change of format reopens the device.
    virtual int write(const audio_format* format, const void* data, int bytes) = 0;
    // Drops everything queued.
    virtual void flush() = 0;
    virtual void pause(bool paused) = 0;
    virtual bool is_drained() = 0;
    virtual void close() = 0;
    // Bytes taken and not yet heard.
    virtual int get_latency() = 0;
    // Applies to queued audio as well.
    virtual void set_volume(int volume) = 0;
    virtual void set_mute(bool muted) = 0;
    virtual void start_track(double length_seconds) = 0;
    // Drops the queued audio; a positive `fade_ms` fades in what follows.
    virtual void seek(double position_seconds, int fade_ms) = 0;
    // Fades the queued audio out.
    virtual void fade_out(int ms) = 0;
    // Called right after `pause`.
    virtual void pause_changed() {}
    // Puts the newest `bytes` of `data` in place of the newest audio written, as far as that is not yet played, so that
    // a change of the effects before the output is heard at once. An output that cannot leaves its audio as it is.
    virtual void rewrite(const void* /*data*/, int /*bytes*/) {}
    // The bytes written since the device was opened or flushed that it has played, or -1 where the output cannot tell.
    // Unlike the rest it may be called on another thread: a crossfade's successor places its first sample by it.
    virtual std::int64_t get_played_bytes() { return -1; }
};
