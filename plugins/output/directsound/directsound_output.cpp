#include "plugins/output/directsound/directsound_output.h"

#include "plugins/output/directsound/audio_warm_up.h"
#include "plugins/output/directsound/directsound_settings.h"
#include "shared/output/ring_parts.h"
#include "shared/output/sample_level.h"
#include "shared/output/wave_format.h"

#include <algorithm>
#include <cmath>

namespace {

// All outputs on one device share it. Wine hands out a device whose last release is under way on another thread, and
// then frees the new buffer with it, so opening and releasing take turns.
critsec device_lock;

// Lets `action` change a stretch of the ring. False when the buffer cannot be locked.
template <class Action>
bool change_ring(IDirectSoundBuffer& buffer, int offset, int bytes, Action action) {
    if (bytes == 0)
        return true;
    void *first = nullptr, *second = nullptr;
    DWORD first_size = 0, second_size = 0;
    if (FAILED(buffer.Lock(offset, bytes, &first, &first_size, &second, &second_size, 0)) || !first)
        return false;
    action(ring_parts{std::span(static_cast<std::byte*>(first), first_size),
                      std::span(static_cast<std::byte*>(second), second ? second_size : 0)});
    buffer.Unlock(first, first_size, second, second_size);
    return true;
}

// In hundredths of a decibel. The volume counts in whole percent.
LONG attenuation_of(int volume) {
    const int percent = volume / 10;
    return percent == 0 ? DSBVOLUME_MIN : LONG(2000 * std::log10(percent / 100.0));
}

// What a device may still hold behind the play cursor. Wine's holds 100 ms.
constexpr int device_queue_ms = 200;

int64_t bytes_in_ms(const audio_format& format, int ms) {
    return int64_t(MulDiv(ms, format.samplerate, 1000)) * format.frame_size();
}

} // namespace

directsound_output::directsound_output() : device_output(L"DirectSound", directsound_page_name) {}

bool directsound_output::open() {
    auto_sync guard(output_lock);
    if (dsbuffer_)
        return true;
    if (!create_buffer() || !silence_ring()) {
        close();
        return false;
    }
    level_changed();
    return true;
}

int directsound_output::write(const audio_format* format, const void* data, int bytes) {
    auto_sync guard(output_lock);
    if (!open_for(*format) || !restore_if_lost())
        return -1;
    const std::optional<int> cursor = play_cursor();
    if (!cursor)
        return -1;

    // Playback begins after one chunk, however much is offered.
    const int room = std::min(free_bytes(*cursor), playing_ ? buffer_bytes_ : chunk_size(*format));
    const int wanted = std::clamp(bytes, 0, room - room % format->frame_size());
    const int offset = write_pos_.value_or(0);
    int taken = 0;
    if (!change_ring(*dsbuffer_.get(), offset, wanted, [&](ring_parts parts) { taken = copy_into(parts, data); }))
        return -1;
    if (taken == 0)
        return 0;
    write_pos_ = (offset + taken) % buffer_bytes_;
    written_ += taken;
    // After a drain's silence the audio runs anew.
    audio_run_ = std::min((drain_ ? 0 : audio_run_) + taken, buffer_bytes_);
    audio_end_ = *write_pos_;
    drain_.reset();
    return playing_ || start() ? taken : -1;
}

void directsound_output::flush() {
    auto_sync guard(output_lock);
    if (!dsbuffer_)
        return;
    forget_audio();
    silence_ring();
    dsbuffer_->SetCurrentPosition(0);
}

void directsound_output::pause(bool paused) {
    auto_sync guard(output_lock);
    // An empty ring stays at its start, where the next write will go.
    if (!write_pos_)
        return;
    if (paused) {
        dsbuffer_->Stop();
        playing_ = false;
    } else {
        start();
    }
}

bool directsound_output::is_drained() {
    auto_sync guard(output_lock);
    const std::optional<int> cursor = write_pos_ ? play_cursor() : std::nullopt;
    if (!cursor)
        return true;
    const int audio_left = buffer_bytes_ - free_bytes(*cursor);

    // Silence follows the last audio round the ring, so that stale audio is never heard again.
    if (change_ring(*dsbuffer_.get(), *write_pos_, free_bytes(*cursor), fill_with_zeros))
        write_pos_ = *cursor;

    // The play cursor is where the device has taken the audio from, not where it is heard: the device's own queue
    // still holds the last of it when the cursor has gone round the ring, so the ring plays on in silence for as long.
    const int margin = int(bytes_in_ms(format(), device_queue_ms));
    const drain_progress before = drain_.value_or(drain_progress{.last_cursor = *cursor, .audio_left = audio_left});
    drain_ = {*cursor, std::min(before.played + distance(before.last_cursor, *cursor), buffer_bytes_ + margin),
              before.audio_left};
    return drain_->played == buffer_bytes_ + margin;
}

void directsound_output::close() {
    auto_sync guard(output_lock);
    if (dsbuffer_)
        forget_audio();
    auto_sync device_guard(device_lock);
    dsbuffer_.reset();
    dsound_.reset();
}

int directsound_output::get_latency() {
    auto_sync guard(output_lock);
    if (drain_)
        return std::max(buffer_bytes_ - drain_->played, 0);
    const std::optional<int> cursor = write_pos_ ? play_cursor() : std::nullopt;
    return cursor ? buffer_bytes_ - free_bytes(*cursor) : 0;
}

void directsound_output::fade_out(int ms) {
    auto_sync guard(output_lock);
    const std::optional<int> cursor = write_pos_ && ms > 0 ? play_cursor() : std::nullopt;
    if (!cursor)
        return;
    const int queued = buffer_bytes_ - free_bytes(*cursor);
    if (format().type == ac3_bursts) {
        const int kept = int(std::min<int64_t>(int64_t(MulDiv(ms, format().samplerate, 1000)) * 4, queued));
        change_ring(*dsbuffer_.get(), (*cursor + kept) % buffer_bytes_, queued - kept, fill_with_zeros);
        return;
    }
    change_ring(*dsbuffer_.get(), *cursor, queued, [ramp = fade_ramp(format(), ms)](ring_parts parts) mutable {
        for (std::span<std::byte> part : parts)
            ramp.apply(part);
    });
}

void directsound_output::rewrite(const void* data, int bytes) {
    auto_sync guard(output_lock);
    const std::optional<int> cursor = write_pos_ && format().type != ac3_bursts ? play_cursor() : std::nullopt;
    if (!cursor || bytes <= 0)
        return;
    const int unplayed = drain_ ? drain_->audio_left - drain_->played - distance(drain_->last_cursor, *cursor)
                                : buffer_bytes_ - free_bytes(*cursor);
    int kept = std::min({bytes, unplayed, audio_run_});
    kept -= kept % format().frame_size();
    if (kept <= 0)
        return;
    const auto* newest = static_cast<const std::byte*>(data) + (bytes - kept);
    change_ring(*dsbuffer_.get(), (audio_end_ - kept + buffer_bytes_) % buffer_bytes_, kept,
                [&](ring_parts parts) { copy_into(parts, newest); });
}

std::int64_t directsound_output::get_played_bytes() {
    auto_sync guard(output_lock);
    const std::optional<int> cursor = write_pos_ ? play_cursor() : std::nullopt;
    if (!cursor)
        return written_;
    // Draining, the ring holds silence after the audio that was left.
    const int unplayed = drain_ ? drain_->audio_left - drain_->played - distance(drain_->last_cursor, *cursor)
                                : buffer_bytes_ - free_bytes(*cursor);
    return written_ - std::max(unplayed, 0);
}

void directsound_output::level_changed() {
    if (dsbuffer_ && format().type != ac3_bursts)
        dsbuffer_->SetVolume(attenuation_of(audible_volume()));
}

bool directsound_output::create_buffer() {
    const directsound_values settings = directsound_settings.get();
    auto_sync device_guard(device_lock);
    // The audio stack may still be starting from the player's start.
    wait_for_audio_warm_up();
    const GUID* device = settings.device == GUID{} ? nullptr : &settings.device;
    if (FAILED(DirectSoundCreate8(device, dsound_.put(), nullptr)) ||
        FAILED(dsound_->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY)))
        return false;

    buffer_bytes_ = ring_size(format(), settings.buffer_ms);
    WAVEFORMATEXTENSIBLE wave = to_wave_format(format());
    const DSBUFFERDESC description{.dwSize = sizeof(DSBUFFERDESC),
                                   .dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME,
                                   .dwBufferBytes = DWORD(buffer_bytes_),
                                   .lpwfxFormat = &wave.Format};
    return SUCCEEDED(dsound_->CreateSoundBuffer(&description, dsbuffer_.put(), nullptr));
}

// A restored buffer is stopped, and its content is undefined.
bool directsound_output::restore_if_lost() {
    DWORD status = 0;
    if (FAILED(dsbuffer_->GetStatus(&status)) || !(status & DSBSTATUS_BUFFERLOST))
        return true;
    if (FAILED(dsbuffer_->Restore()))
        return false;
    flush();
    return true;
}

bool directsound_output::start() {
    playing_ = SUCCEEDED(dsbuffer_->Play(0, 0, DSBPLAY_LOOPING));
    return playing_;
}

bool directsound_output::silence_ring() {
    return change_ring(*dsbuffer_.get(), 0, buffer_bytes_, fill_with_zeros);
}

void directsound_output::forget_audio() {
    dsbuffer_->Stop();
    playing_ = false;
    write_pos_.reset();
    drain_.reset();
    audio_run_ = 0;
    written_ = 0;
}

std::optional<int> directsound_output::play_cursor() const {
    DWORD cursor = 0;
    if (FAILED(dsbuffer_->GetCurrentPosition(&cursor, nullptr)))
        return std::nullopt;
    return int(cursor % buffer_bytes_);
}
