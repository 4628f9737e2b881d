#include "session/silence_filter.h"

#include "common/audio/dsp.h"

#include <windows.h>

#include <cmath>

bool silence_filter::configure(const audio_format* format, double threshold_db) {
    if (threshold_db < -100 || !format || format->frame_size() <= 0)
        return false;
    auto analysis = analysis_ ? std::move(analysis_) : create_gain_analysis();
    const bool known = analysis->init(format->samplerate);
    analysis_ = std::move(analysis);
    if (!known)
        return false;
    pending_.clear();
    output_.clear();
    format_ = *format;
    threshold_ = threshold_db;
    const int frame = format->frame_size();
    const int bytes = MulDiv(100, format->samplerate, 1000) * frame / 256 * 256;
    block_bytes_ = std::max(frame, bytes / frame * frame);
    sound_started_ = false;
    judged_front_ = 0;
    return true;
}

std::optional<bool> silence_filter::is_sound(const std::byte* data, int bytes) {
    const int index = sample_index_of(format_);
    const int sample_bytes = format_.bits / 8;
    const int count = bytes / sample_bytes;
    const int frames = count / format_.channels;
    if (index == sample_none || frames <= 0)
        return std::nullopt;
    samples_.resize(count);
    dsp::read_audio_chunk_64(index, data, samples_.data(), count * sample_bytes);
    if (format_.type != audio_format::ieee_float)
        dsp::scale64(samples_.data(), 1.0 / (std::ldexp(1.0, format_.bits - 1) - 1), count);
    if (!analysis_->analyze(samples_.data(), format_.channels, frames))
        return std::nullopt;
    const double loudness = 89 - analysis_->get_title_gain() - 100;
    return loudness > threshold_;
}

const void* silence_filter::process(const void* data, int bytes, int* out_bytes) {
    *out_bytes = bytes;
    if (!analysis_ || sound_started_) {
        output_.clear();
        return data;
    }
    *out_bytes = 0;
    const auto* in = static_cast<const std::byte*>(data);
    pending_.insert(pending_.end(), in, in + std::max(bytes, 0));
    std::size_t judged = judged_front_, previous = judged_front_;
    while (pending_.size() - judged >= static_cast<std::size_t>(block_bytes_)) {
        const auto sound = is_sound(pending_.data() + judged, block_bytes_);
        if (!sound)
            break;
        if (*sound) {
            // The analysis judges a block by its whole 50 ms windows, so music that begins late in the block before
            // may have gone unheard: that block is kept too.
            sound_started_ = true;
            output_.assign(pending_.begin() + (judged - previous), pending_.end());
            pending_.clear();
            judged_front_ = 0;
            *out_bytes = static_cast<int>(output_.size());
            return output_.data();
        }
        judged += block_bytes_;
        previous = block_bytes_;
    }
    // One judged block stays, to be kept if the sound begins in the next.
    const std::size_t dropped = judged - previous;
    pending_.erase(pending_.begin(), pending_.begin() + dropped);
    judged_front_ = previous;
    return nullptr;
}

const void* silence_filter::finish(const void* data, int bytes, int* out_bytes) {
    *out_bytes = bytes;
    if (!analysis_)
        return data;
    const bool leading_silence = !sound_started_;
    sound_started_ = false;
    const auto* in = static_cast<const std::byte*>(data);
    pending_.insert(pending_.end(), in, in + std::max(bytes, 0));
    if (pending_.size() < static_cast<std::size_t>(block_bytes_)) {
        pending_.clear();
        judged_front_ = 0;
        return data;
    }
    // Silence is cut only before the first sound (when none has come yet) and after the last one, never in between.
    // A short last piece is judged with the block that ends with it, since the analysis needs 50 ms.
    const std::size_t size = pending_.size();
    std::size_t first = size, last = 0;
    for (std::size_t start = 0; start < size; start += block_bytes_) {
        const int length = static_cast<int>(std::min<std::size_t>(block_bytes_, size - start));
        const auto sound =
            is_sound(pending_.data() + (length < block_bytes_ ? size - block_bytes_ : start), block_bytes_);
        if (!sound) {
            last = size;
            first = std::min(first, start);
            break;
        }
        if (*sound) {
            first = std::min(first, start);
            last = start + length;
        }
    }
    // As at the start, the neighbouring blocks of the sound may hold music that the analysis did not hear.
    if (last > first) {
        first = first >= static_cast<std::size_t>(block_bytes_) ? first - block_bytes_ : 0;
        last = std::min(size, last + block_bytes_);
    }
    if (!leading_silence)
        first = 0;
    output_.clear();
    judged_front_ = 0;
    if (last > first)
        output_.assign(pending_.begin() + first, pending_.begin() + last);
    pending_.clear();
    *out_bytes = static_cast<int>(output_.size());
    return output_.data();
}
