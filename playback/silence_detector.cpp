/*
 * Sorts a track's audio into what may be played and what must wait. Blocks from the head and the
 * tail gather in held_ and are measured there, while those from the middle go straight to ready_,
 * from which take() serves the caller. Held audio is cut and released when the next zone begins,
 * or at end_of_stream(), without which the tail would never come out. The offsets into held_ are
 * valid only until it is flushed, so they are reset along with it.
 */
#include "playback/silence_detector.h"

#include "common/audio/dsp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int shortest_window_ms = 60;
constexpr int window_granule = 256;
constexpr double floor_db = -100;
constexpr double floor_peak = 0.001;
// ReplayGain aims at a sound pressure of 89 dB; the threshold counts down from 100 dB.
constexpr double reference_level_db = 89 - 100;

} // namespace

std::unique_ptr<silence_detector> silence_detector::create(const silence_settings& settings, const audio_format& format,
                                                           double duration) {
    // A duration of 0 or less gives no way to tell where the tail begins.
    if (!settings.enabled || settings.window_ms < shortest_window_ms || settings.threshold_db <= floor_db ||
        duration <= 0 || settings.length_ms >= duration * 1000)
        return nullptr;
    std::unique_ptr<silence_detector> detector(new silence_detector(settings, duration));
    return detector->set_format(format) ? std::move(detector) : nullptr;
}

bool silence_detector::set_format(const audio_format& format) {
    drop_audio();
    format_ = format;
    const bool measurable = sample_index_of(format) != sample_none && analysis_->init(format.samplerate);
    const std::int64_t bytes = bytes_in_ms(format, settings_.window_ms);
    // Cut down to a multiple of 256 bytes, then to whole frames: 100 ms of 16-bit stereo at 44100
    // Hz is 17640 bytes, which becomes 17408, or 4352 frames. A window of 0 makes feed() pass
    // audio unmeasured.
    window_ = measurable ? whole_frames(format, bytes - bytes % window_granule) : 0;
    return window_ > 0;
}

void silence_detector::feed(const audio_format& format, audio_block block) {
    if (!same_layout(format, format_))
        set_format(format);
    // The zone is chosen before the block's length is added, so a block belongs wholly to the zone
    // in which it starts.
    enter(zone_of_next_block());
    fed_seconds_ += seconds_in(format_, size_of(block));

    if (zone_ == zone::middle || passthrough_ || window_ <= 0) {
        ready_.write(block.data(), size_of(block));
    } else {
        held_.write(block.data(), size_of(block));
        measure_held();
    }
}

audio_block silence_detector::take(audio_block destination) {
    return destination.first(ready_.read(destination.data(), size_of(destination)));
}

void silence_detector::seek(double position) {
    drop_audio();
    fed_seconds_ = position;
    passthrough_ = true;
}

void silence_detector::end_of_stream() {
    release_held();
}

void silence_detector::drop_audio() {
    ready_.flush();
    held_.flush();
    analysed_ = loud_end_ = 0;
    first_loud_.reset();
}

// With a length of 5 s, a track of 60 s has its middle from 5 to 55. One of 8 s has none: at 5 s
// it is already past 8 - 5 = 3, and the head is followed by the tail.
silence_detector::zone silence_detector::zone_of_next_block() const {
    const double length = settings_.length_ms / 1000.0;
    if (fed_seconds_ < length)
        return zone::head;
    return fed_seconds_ < duration_ - length ? zone::middle : zone::tail;
}

void silence_detector::enter(zone next) {
    if (next > zone_) {
        // Must precede the change of zone_, by which kept_of_held() decides which end to cut.
        release_held();
        passthrough_ = false;
    }
    zone_ = next;
}

// The head keeps all from its first loud window on; a head without one keeps only the part of a window at its end,
// which joins the middle. The tail keeps all up to the end of its last loud window, and the part of a window after it.
int silence_detector::kept_of_held() const {
    // With 50000 bytes held and windows of 17408, a head whose second window is the first loud one
    // keeps 50000 - 17408 = 32592; one with no loud window keeps 50000 - 34816 = 15184.
    if (zone_ == zone::head)
        return held_.size() - first_loud_.value_or(analysed_);
    return first_loud_ && loud_end_ == analysed_ ? held_.size() : loud_end_;
}

void silence_detector::release_held() {
    const int kept = kept_of_held();
    // A head loses its front, so that the kept bytes begin the buffer; a tail's already do.
    if (zone_ == zone::head)
        held_.flush(held_.size() - kept);
    ready_.write(held_.get_buffer(), kept);
    held_.flush();
    analysed_ = loud_end_ = 0;
    first_loud_.reset();
}

void silence_detector::measure_held() {
    // Whole windows only; the rest waits for more audio. With blocks of 16384 bytes and a window
    // of 17408, the first block measures nothing, and the second completes one window and leaves
    // 15360 bytes.
    for (; held_.size() - analysed_ >= window_; analysed_ += window_)
        if (level_of(static_cast<const std::byte*>(held_.get_buffer()) + analysed_) > settings_.threshold_db) {
            first_loud_ = first_loud_.value_or(analysed_);
            loud_end_ = analysed_ + window_;
        }
}

double silence_detector::level_of(const std::byte* window) {
    const sample_index type = sample_index_of(format_);
    samples_.resize(window_ / sample_size(type));
    dsp::read_audio_chunk_64(type, window, samples_.data(), window_);
    dsp::scale64(samples_.data(), 1 / range_of(type).highest, samples_.size());

    if (settings_.method == silence_method::peak) {
        // The projection compares magnitudes but returns the sample itself, sign included, hence
        // the outer abs. A peak under 0.001, which is -60 dB, is reported as -100, and this also
        // keeps zero away from the logarithm.
        const double peak = std::abs(std::ranges::max(samples_, {}, [](double sample) { return std::abs(sample); }));
        return peak < floor_peak ? floor_db : 20 * std::log10(peak);
    }
    analysis_->analyze(samples_.data(), format_.channels, window_ / format_.frame_size());
    // The gain grows as the window gets quieter: a gain of +20 dB gives -11 - 20 = -31, which is
    // loud against a threshold of -40.
    return reference_level_db - analysis_->get_title_gain();
}
