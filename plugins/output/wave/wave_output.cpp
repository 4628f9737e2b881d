/*
 * Plays through a waveOut ring and keeps source_buffer_ at the same size, so that a stretch of the
 * ring has its full-level copy at the same offset. New audio, fades and rewrites go into the copy
 * first, and render then writes that stretch to the ring at the current volume. A change of level
 * only renders the unplayed part again.
 */
#include "plugins/output/wave/wave_output.h"

#include "plugins/output/wave/wave_settings.h"
#include "shared/output/sample_level.h"
#include "shared/output/wave_format.h"

#include <algorithm>

wave_output::wave_output() : wave_queue_output(wave_name, wave_name) {}

bool wave_output::open() {
    auto_sync guard(output_lock);
    if (queue_)
        return true;
    const wave_values settings = wave_settings.get();
    queue_ = wave_queue::open(settings.device, format(), settings.buffer_ms, wave_queue::drain_end::with_silence);
    if (queue_)
        source_buffer_.resize(queue_->ring().size());
    return queue_ != nullptr;
}

int wave_output::write(const audio_format* format, const void* data, int bytes) {
    auto_sync guard(output_lock);
    if (!open_for(*format))
        return -1;
    // The order matters: extend gives the stretch to fill, and submit passes it on only once it
    // has been rendered.
    const ring_parts added = queue_->extend(bytes);
    const int taken = copy_into(source_of(added), data);
    render(added);
    return queue_->submit() ? taken : -1;
}

void wave_output::flush() {
    auto_sync guard(output_lock);
    if (queue_)
        queue_->flush();
}

void wave_output::close() {
    auto_sync guard(output_lock);
    queue_.reset();
    source_buffer_ = {};
}

int wave_output::get_latency() {
    auto_sync guard(output_lock);
    return queue_ ? queue_->get_latency() : 0;
}

std::int64_t wave_output::get_played_bytes() {
    auto_sync guard(output_lock);
    return queue_ ? queue_->played() : 0;
}

void wave_output::fade_out(int ms) {
    auto_sync guard(output_lock);
    if (!queue_ || ms <= 0 || format().type == ac3_bursts)
        return;
    // A fade longer than the ring could not end within it: a ring of 96000 bytes at 192000 bytes
    // per second allows 500 ms.
    const int ring_ms = MulDiv(int(queue_->ring().size()), 1000, format().bytes_per_second());
    // The copy fades, so that a change of level while the fade plays keeps it.
    fade_ramp ramp(format(), std::min(ms, ring_ms));
    const ring_parts unplayed = queue_->unplayed();
    // One ramp runs through both parts, so the fade carries on across the ring's wrap.
    for (std::span<std::byte> part : source_of(unplayed))
        ramp.apply(part);
    render(unplayed);
}

void wave_output::rewrite(const void* data, int bytes) {
    auto_sync guard(output_lock);
    if (!queue_ || bytes <= 0 || format().type == ac3_bursts)
        return;
    const ring_parts unplayed = queue_->unplayed();
    const size_t unplayed_bytes = unplayed[0].size() + unplayed[1].size();
    size_t kept = std::min(size_t(bytes), unplayed_bytes);
    kept -= kept % format().frame_size();
    // The newest part of what is unplayed, which ends where the last write ended.
    const size_t skipped = unplayed_bytes - kept;
    // With 1000 bytes unplayed in parts of 700 and 300, and 400 kept, 600 are skipped: the last
    // 100 of the first part and all of the second remain.
    const size_t skipped_first = std::min(skipped, unplayed[0].size());
    ring_parts newest{unplayed[0].subspan(skipped_first), unplayed[1].subspan(skipped - skipped_first)};
    // source_of takes its offset from the first part, so that one must hold the start of the
    // stretch.
    if (newest[0].empty())
        newest = {newest[1], {}};
    // The data is matched at its end, so its oldest bytes are left out when not all are kept.
    copy_into(source_of(newest), static_cast<const std::byte*>(data) + (bytes - kept));
    render(newest);
}

void wave_output::level_changed() {
    if (queue_)
        render(queue_->unplayed());
}

ring_parts wave_output::source_of(const ring_parts& playing) {
    return parts_of(source_buffer_, playing[0].data() - queue_->ring().data(), playing[0].size() + playing[1].size());
}

void wave_output::render(const ring_parts& playing) {
    // AC-3 bursts are coded data, which scaling would destroy.
    const int volume = format().type == ac3_bursts ? full_volume : audible_volume();
    const ring_parts source = source_of(playing);
    for (size_t part = 0; part < playing.size(); ++part)
        copy_at_volume(format(), volume, source[part], playing[part].data());
}
