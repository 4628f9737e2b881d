/*
 * Turns raw audio bytes into start points of sound, then into track lengths and list pieces.
 * Incoming data gathers in a buffer and is measured in blocks of one fixed size, each giving a
 * level in dB that either extends the current run of sound or ends it. All positions are kept as
 * byte counts and become milliseconds through the current format. The track ends are worked out
 * from the recorded boundaries afterwards, and a free function lays detected tracks over an
 * existing list.
 */
#include "track/silence_detector.h"

#include "shared/loudness/gain_analysis.h"
#include "shared/loudness/peak_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

silence_detector::silence_detector(const silence_settings& settings) : settings_(settings) {}
silence_detector::~silence_detector() = default;

// Returns 0 until a format with a sample rate, channels and bits is known, which avoids a division
// by zero. 16-bit stereo at 44100 Hz has 176400 bytes a second, so 17640 bytes give 100.
double silence_detector::milliseconds(std::int64_t bytes) const {
    const double per_second = double(format_.bits) / 8 * format_.samplerate * format_.channels;
    return per_second > 0 ? std::round(double(bytes) * 1000 / per_second) : 0;
}

int silence_detector::write(const audio_format& format, const void* data, int bytes) {
    format_ = format;
    const int frame = std::max(format.frame_size(), 1);
    if (!analysis_) {
        analysis_ = create_gain_analysis();
        const auto frames = std::int64_t(std::llround(double(settings_.block_ms) * format.samplerate / 1000));
        // Rounds down to a multiple of 256 bytes, then to whole frames, so that no block splits a
        // frame. 100 ms of 16-bit stereo at 44100 Hz are 17640 bytes and become 17408, about 99
        // ms.
        block_bytes_ = int(frames * frame) / 256 * 256 / frame * frame;
        block_bytes_ = std::max(block_bytes_, frame);
        if (!analysis_->init(format.samplerate)) {
            // The set-up is not tried again. Later writes still count bytes, but without the peak
            // measure each block then gets -1000.
            measuring_ = settings_.peak_measure;
            return -1;
        }
    }
    pending_.insert(pending_.end(), static_cast<const unsigned char*>(data),
                    static_cast<const unsigned char*>(data) + std::max(bytes, 0));
    received_ += std::max(bytes, 0);

    std::size_t at = 0;
    for (; pending_.size() - at >= std::size_t(block_bytes_); at += std::size_t(block_bytes_)) {
        const double level = measuring_ ? level_of(pending_.data() + at) : -1000;
        measured_ += block_bytes_;
        if (level > settings_.threshold_db) {
            run_ += block_bytes_;
        } else {
            // One quiet block ends the run and allows the next boundary.
            run_ = 0;
            recorded_ = false;
        }
        // The test for a run above zero matters when the silence time is 0, as a quiet block would
        // pass the other test.
        if (!recorded_ && run_ > 0 && milliseconds(run_) >= settings_.silence_ms) {
            recorded_ = true;
            // measured_ already includes this block. With blocks of 17408 bytes as above, 10 quiet
            // ones and a silence time of 1000, the run counts at its 11th block: 21 - 11 - 1
            // leaves 9 blocks, or 0.888 s.
            boundaries_.push_back(milliseconds(measured_ - run_ - block_bytes_) * 0.001);
        }
    }
    // Less than a block stays for the next write; whatever is left at the end counts only in
    // received_.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(at));
    return bytes;
}

double silence_detector::level_of(const unsigned char* block) {
    const int samples = block_bytes_ / std::max(format_.bits / 8, 1);
    samples_.resize(std::size_t(samples));
    for (int index = 0; index < samples; ++index) {
        const unsigned char* sample = block + std::ptrdiff_t(index) * (format_.bits / 8);
        double value = 0;
        if (format_.bits == 16) {
            std::int16_t integer;
            std::memcpy(&integer, sample, 2);
            value = integer * (1.0 / 32767);
        } else if (format_.bits == 24) {
            // The three bytes go to the top of the integer so that the shift back extends the
            // sign: FF FF FF becomes -1.
            std::int32_t integer = std::int32_t(std::uint32_t(sample[0]) << 8 | std::uint32_t(sample[1]) << 16 |
                                                std::uint32_t(sample[2]) << 24) >>
                                   8;
            value = integer * (1.0 / 8388607);
        } else if (format_.bits == 32 && format_.type == audio_format::ieee_float) {
            float real;
            std::memcpy(&real, sample, 4);
            value = real;
        } else if (format_.bits == 32) {
            std::int32_t integer;
            std::memcpy(&integer, sample, 4);
            value = integer * (1.0 / 2147483647);
        } else if (format_.bits == 8) {
            value = (sample[0] - 128) / 127.0;
        }
        samples_[std::size_t(index)] = value;
    }
    if (settings_.peak_measure) {
        const double peak = peak_scan(samples_.data(), unsigned(samples), 0);
        // The floor avoids the logarithm of zero. A peak of 0.5 gives about -6, one of 0.0009
        // gives -100.
        return peak < 0.001 ? -100 : 20 * std::log10(peak);
    }
    const int channels = std::max(format_.channels, 1);
    if (!analysis_->analyze(samples_.data(), unsigned(channels), unsigned(samples / channels)))
        return -1000;
    // A higher gain means a quieter block: 29 gives -40.
    return 89 - analysis_->get_title_gain() - 100;
}

std::vector<double> silence_detector::track_ends() {
    std::vector<double> boundaries = boundaries_;
    boundaries.push_back(milliseconds(received_) * 0.001);
    std::vector<double> ends;
    // The first boundary only opens the first track and is not an end. Distances run from the last
    // boundary kept: with 0, 2 and 5 s and a minimum of 3000, 2 is dropped and 5 is kept.
    for (std::size_t kept = 0, next = 1; next < boundaries.size(); ++next)
        if (int((boundaries[next] - boundaries[kept]) * 1000) >= settings_.min_track_ms) {
            ends.push_back(boundaries[next]);
            kept = next;
        }
    return ends;
}

std::vector<list_info> merge_with_existing(const std::vector<list_info>& found,
                                           const std::vector<list_info>& existing) {
    if (existing.empty())
        return found;
    std::vector<double> starts, existing_starts;
    double total = 0;
    for (const list_info& track : existing) {
        existing_starts.push_back(total);
        total += track.length;
    }
    starts = existing_starts;
    for (double start = 0; const list_info& track : found) {
        starts.push_back(start);
        start += track.length;
    }
    // Sorting must come first, since unique only removes equal neighbours and each piece ends at
    // the next start.
    std::ranges::sort(starts);
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // Detected tracks cannot extend the list past the end of the existing ones.
    starts.erase(std::remove_if(starts.begin(), starts.end(), [&](double start) { return start >= total; }),
                 starts.end());

    std::vector<list_info> pieces;
    for (std::size_t index = 0; index < starts.size(); ++index) {
        const double start = starts[index], end = index + 1 < starts.size() ? starts[index + 1] : total;
        // The last track is the fallback, having no following start to compare with. Existing
        // lengths 10 and 20 with found lengths 12 and 18 give pieces of 10, 2 and 18, the last two
        // owned by the second track.
        std::size_t owner = existing.size() - 1;
        for (std::size_t candidate = 0; candidate + 1 < existing.size(); ++candidate)
            if (existing_starts[candidate] <= start && end <= existing_starts[candidate + 1]) {
                owner = candidate;
                break;
            }
        list_info piece = existing[owner];
        piece.length = end - start;
        pieces.push_back(std::move(piece));
    }
    return pieces;
}
