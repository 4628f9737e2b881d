#include "playback/audio_tap.h"

#include "contracts/output.h"
#include "playback/gain.h"

#include <algorithm>

namespace {

constexpr int audio_interval_ms = 100;

audio_block front_of(sync_chunk& queue, const audio_format& format, std::int64_t bytes) {
    return block_at(queue.get_buffer(), whole_frames(format, std::min<std::int64_t>(bytes, queue.size())));
}

} // namespace

void audio_tap::set_visual(bool enabled, int interval_ms) {
    visual_enabled_ = enabled;
    visual_interval_ms_ = interval_ms;
}

void audio_tap::add_written(const audio_format& format, audio_block block) {
    if (!same_layout(format, format_))
        restart();
    format_ = format;
    written_ += size_of(block);
    history_.write(block.data(), size_of(block));
    visual_.write(block.data(), size_of(block));
}

void audio_tap::restart() {
    written_ = played_ = audio_reported_ = visual_reported_ = 0;
    last_report_size_.reset();
    history_.flush();
    visual_.flush();
}

void audio_tap::fade_out(int length_ms) {
    const audio_block kept = front_of(history_, format_, history_.size());
    fade_to_silence(format_, kept.subspan(std::min(last_report_size_.value_or(0), size_of(kept))), length_ms);
}

void audio_tap::set_latency(int latency) {
    played_ = whole_frames(format_, written_ - latency);
}

bool audio_tap::is_audio_due() const {
    return played_ - audio_reported_ >= bytes_in_ms(format_, audio_interval_ms);
}

// A report holds the audio that is about to be heard, which is why the first one skips an interval.
void audio_tap::report_audio(int volume) {
    if (!is_audio_due())
        return;
    const int elapsed = played_ - audio_reported_;
    const int previous_size = last_report_size_.value_or(bytes_in_ms(format_, audio_interval_ms));
    history_.flush(previous_size);

    const audio_block stretch = front_of(history_, format_, elapsed);
    if (volume != full_volume)
        scale_samples(format_, stretch, static_cast<double>(volume) / full_volume);
    callbacks_.report(&play_callback::on_audio, format_, stretch.data(), size_of(stretch), elapsed - previous_size);
    audio_reported_ = played_;
    last_report_size_ = size_of(stretch);
}

void audio_tap::report_visual() {
    const int elapsed = played_ - visual_reported_;
    if (elapsed <= 0 || elapsed < bytes_in_ms(format_, visual_interval_ms_))
        return;
    if (visual_.size() > elapsed)
        visual_.flush(elapsed);
    if (visual_enabled_) {
        const audio_block stretch = front_of(visual_, format_, elapsed);
        callbacks_.report(&play_callback::on_visual, format_, stretch.data(), size_of(stretch));
    }
    visual_reported_ = played_;
}
