/*
 * Keeps the written bytes in one queue and cuts stretches from it for two reports, each with its
 * own start and its own count of what had been played. Positions become queue indexes by
 * subtracting queue_start_. add_written moves written_ on, set_latency derives played_ from it,
 * and the reports compare played_ with their last count, so a new latency has to be set before
 * they can come due.
 */
#include "playback/audio_tap.h"

#include "contracts/output.h"
#include "playback/gain.h"

#include <algorithm>

namespace {

constexpr int audio_interval_ms = 100;

} // namespace

audio_block audio_tap::queued_from(std::int64_t position, std::int64_t bytes) {
    const std::int64_t offset = position - queue_start_;
    return block_at(queue_.data() + offset, whole_frames(format_, std::min(bytes, written_ - position)));
}

void audio_tap::drop_reported() {
    // The lower of the two starts, so that the report lying further back keeps its bytes.
    const std::int64_t needed = std::min(audio_start_, visual_start_);
    queue_.erase(queue_.begin(), queue_.begin() + (needed - queue_start_));
    queue_start_ = needed;
    if (!unfaded_.empty() && unfaded_start_ + std::ssize(unfaded_) <= visual_start_)
        unfaded_.clear();
}

void audio_tap::set_visual(bool enabled, int interval_ms) {
    visual_enabled_ = enabled;
    visual_interval_ms_ = interval_ms;
}

void audio_tap::add_written(const audio_format& format, audio_block block) {
    // Positions count bytes, which in another layout would stand for other lengths of time, so
    // they begin again at zero.
    if (!same_layout(format, format_))
        restart();
    format_ = format;
    written_ += size_of(block);
    queue_.insert(queue_.end(), block.begin(), block.end());
}

void audio_tap::restart() {
    written_ = played_ = audio_reported_ = visual_reported_ = 0;
    queue_start_ = audio_start_ = visual_start_ = 0;
    last_report_size_.reset();
    queue_.clear();
    unfaded_.clear();
}

void audio_tap::fade_out(int length_ms) {
    const audio_block kept = queued_from(audio_start_, written_ - audio_start_);
    // Bytes already reported lie at the front of kept and stay as they were sent; the fade begins
    // behind them.
    const int reported = std::min(last_report_size_.value_or(0), size_of(kept));
    // Keeps, before the fade, what the drawing has yet to show: what a fade before left unfaded is in the queue as
    // written.
    if (unfaded_.empty())
        unfaded_start_ = std::max(audio_start_ + reported, visual_start_);
    const std::int64_t unfaded_end = unfaded_start_ + std::ssize(unfaded_);
    if (unfaded_end < written_) {
        const audio_block drawn = queued_from(unfaded_end, written_ - unfaded_end);
        unfaded_.insert(unfaded_.end(), drawn.begin(), drawn.end());
    }
    fade_to_silence(format_, kept.subspan(reported), length_ms);
}

void audio_tap::rewrite(audio_block newest) {
    const size_t kept = std::min(newest.size(), queue_.size());
    std::ranges::copy(newest.last(kept), queue_.end() - std::ptrdiff_t(kept));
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
    // Starts where the last report ended. With 17640 bytes per 100 ms, a first report at played_
    // 17640 begins at 17640; if it is 17640 long, the next one, at played_ 40000, begins at 35280
    // and passes 22360 - 17640 = 4720 as its last argument.
    audio_start_ = std::min(audio_start_ + previous_size, written_);

    audio_block stretch = queued_from(audio_start_, elapsed);
    if (volume != full_volume) {
        scratch_.assign(stretch.begin(), stretch.end());
        stretch = scratch_;
        scale_samples(format_, stretch, static_cast<double>(volume) / full_volume);
    }
    callbacks_.report(&play_callback::on_audio, format_, stretch.data(), size_of(stretch), elapsed - previous_size);
    audio_reported_ = played_;
    last_report_size_ = size_of(stretch);
    drop_reported();
}

void audio_tap::report_visual() {
    const int elapsed = played_ - visual_reported_;
    if (elapsed <= 0 || elapsed < bytes_in_ms(format_, visual_interval_ms_))
        return;
    // Runs with the drawing off too, since a start left behind would stop drop_reported from
    // freeing the queue. When no more than elapsed bytes lie ahead, the start stays where it is.
    if (written_ - visual_start_ > elapsed)
        visual_start_ += elapsed;
    if (visual_enabled_) {
        audio_block stretch = queued_from(visual_start_, elapsed);
        const std::int64_t unfaded_end = unfaded_start_ + std::ssize(unfaded_);
        if (!unfaded_.empty() && visual_start_ + std::ssize(stretch) > unfaded_start_ && visual_start_ < unfaded_end) {
            // The unfaded bytes go into a copy, as the queue must stay faded for report_audio. A
            // stretch from 1000 to 1400 with unfaded bytes from 1200 to 2000 takes 1200 to 1400,
            // written at offset 200.
            scratch_.assign(stretch.begin(), stretch.end());
            const std::int64_t first = std::max(visual_start_, unfaded_start_);
            const std::int64_t last = std::min(visual_start_ + std::ssize(stretch), unfaded_end);
            std::copy(unfaded_.begin() + (first - unfaded_start_), unfaded_.begin() + (last - unfaded_start_),
                      scratch_.begin() + (first - visual_start_));
            stretch = scratch_;
        }
        callbacks_.report(&play_callback::on_visual, format_, stretch.data(), size_of(stretch));
    }
    visual_reported_ = played_;
    drop_reported();
}
