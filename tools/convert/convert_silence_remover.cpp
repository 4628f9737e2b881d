#include "tools/convert/convert_silence_remover.h"

#include "common/audio/dsp.h"
#include "shared/loudness/gain_analysis.h"
#include "shared/loudness/peak_scan.h"

#include <cmath>

namespace {

constexpr int shortest_window_ms = 60;
constexpr int lowest_cut_db = -100;

double full_scale(const audio_format& format) {
    return format.type == audio_format::ieee_float ? 1.0 : std::ldexp(1.0, format.bits - 1) - 1;
}

} // namespace

silence_settings& current_silence_settings() {
    static silence_settings settings;
    return settings;
}

convert_silence_remover::convert_silence_remover(const silence_settings& settings) : settings_(settings) {}

convert_silence_remover::~convert_silence_remover() = default;

void convert_silence_remover::start_track(double duration) {
    duration_ = duration;
    first_block_ = true;
    ended_ = false;
}

void convert_silence_remover::begin(const audio_format& format) {
    format_ = format;
    clear_held();
    fed_bytes_ = 0;
    phase_ = phase::head;
    head_released_ = false;
    active_ = settings_.window_ms >= shortest_window_ms && duration_ > 0 && settings_.region_ms < duration_ * 1000 &&
              settings_.cut_db > lowest_cut_db && sample_index_of(format) >= 0 && format.channels > 0;
    if (!active_)
        return;
    const int frame = format.frame_size();
    const long long window = std::llround(double(settings_.window_ms) * format.samplerate / 1000) * (format.bits / 8) *
                             format.channels / 256 * 256;
    window_bytes_ = int(window / frame * frame);
    if (window_bytes_ <= 0) {
        active_ = false;
        return;
    }
    if (!settings_.peak_level) {
        if (!loudness_ || loudness_->get_sample_rate() != format.samplerate) {
            loudness_ = create_gain_analysis();
            active_ = loudness_->init(format.samplerate);
        } else {
            loudness_->get_title_gain(); // forgets what the previous track left
        }
    }
}

std::vector<char>& convert_silence_remover::process(const audio_format& format, const char* data, int bytes) {
    if (first_block_ && bytes > 0) {
        first_block_ = false;
        begin(format);
    } else if (active_ && !(format == format_)) {
        // The held bytes are of the old format: they and the rest of the track pass as they are.
        pending_.insert(pending_.end(), held_.begin(), held_.end());
        held_.clear();
        active_ = false;
    }
    if (bytes > 0) {
        if (active_)
            feed(data, bytes);
        else
            pending_.insert(pending_.end(), data, data + bytes);
    }
    output_.swap(pending_);
    pending_.clear();
    return output_;
}

void convert_silence_remover::feed(const char* data, int bytes) {
    const long long position_ms = fed_bytes_ * 1000 / format_.bytes_per_second();
    const long long tail_from_ms = (long long)(duration_ * 1000) - settings_.region_ms;
    const phase now = position_ms < settings_.region_ms ? phase::head
                      : position_ms >= tail_from_ms     ? phase::tail
                                                        : phase::middle;
    // A track shorter than two regions goes from its head straight into its tail, and both ends are cut at its end.
    if (phase_ == phase::head && now == phase::middle)
        release_head();
    phase_ = now;
    fed_bytes_ += bytes;
    if (now == phase::middle) {
        pending_.insert(pending_.end(), data, data + bytes);
        return;
    }
    held_.insert(held_.end(), data, data + bytes);
    analyse_windows();
}

void convert_silence_remover::analyse_windows() {
    while (held_.size() - analysed_ >= std::size_t(window_bytes_)) {
        if (is_loud(held_.data() + analysed_)) {
            if (!first_loud_)
                first_loud_ = analysed_;
            loud_end_ = analysed_ + std::size_t(window_bytes_);
        }
        analysed_ += std::size_t(window_bytes_);
    }
}

bool convert_silence_remover::is_loud(const char* window) {
    const unsigned count = unsigned(window_bytes_ / (format_.bits / 8));
    samples_.resize(count);
    dsp::read_audio_chunk_64(sample_index_of(format_), window, samples_.data(), window_bytes_);
    dsp::scale64(samples_.data(), 1 / full_scale(format_), count);
    double level;
    if (settings_.peak_level) {
        const double peak = peak_scan(samples_.data(), count, 0.0);
        level = peak < 0.001 ? -100 : 20 * std::log10(peak);
    } else {
        if (!loudness_->analyze(samples_.data(), unsigned(format_.channels), count / unsigned(format_.channels)))
            return true; // audio that cannot be measured is kept
        level = 89 - loudness_->get_title_gain() - 100;
    }
    return level > settings_.cut_db;
}

// The head's leading quiet windows go; from its first loud one on, all of it passes. A head without a loud window is
// silence, all but the part of a window at its end, which joins the middle.
void convert_silence_remover::release_head() {
    const std::size_t keep_from = first_loud_ ? *first_loud_ : analysed_;
    pending_.insert(pending_.end(), held_.begin() + std::ptrdiff_t(keep_from), held_.end());
    head_released_ = true;
    clear_held();
}

// The tail's trailing quiet windows go, with the part of a window after the last loud one. A track whose head was
// never released loses its leading quiet windows here too.
void convert_silence_remover::end_of_stream() {
    if (ended_)
        return;
    ended_ = true;
    if (!active_)
        return;
    // The part of a window after a loud one is kept with it.
    if (first_loud_ && loud_end_ == analysed_)
        loud_end_ = held_.size();
    const std::size_t start = head_released_ ? 0 : first_loud_.value_or(0);
    if (loud_end_ > start)
        pending_.insert(pending_.end(), held_.begin() + std::ptrdiff_t(start),
                        held_.begin() + std::ptrdiff_t(loud_end_));
    clear_held();
}

void convert_silence_remover::clear_held() {
    held_.clear();
    analysed_ = 0;
    first_loud_.reset();
    loud_end_ = 0;
}
