/*
 * Wraps a libfaad handle. Either init function gets a fresh handle from `reopen`, then `decode`
 * takes one frame at a time and leaves its floats in `samples_`. That span points into libfaad's
 * memory or `reordered_`, so it must be used before the next `decode` or init.
 */
#include "plugins/input/aac/faad_decoder.h"

namespace {

// By channel count, from three on: the AAC channel that stands at each place of a WAVE frame.
constexpr int first_reordered_count = 3;
constexpr int last_reordered_count = 6;
// The row is the channel count less 3. AAC puts the centre first and the LFE last, so six channels
// C L R Ls Rs LFE become L R C LFE Ls Rs.
constexpr int wave_order[][last_reordered_count] = {{1, 2, 0}, {1, 2, 0, 3}, {1, 2, 0, 3, 4}, {1, 2, 0, 5, 3, 4}};

} // namespace

std::optional<std::size_t> faad_decoder::init(std::span<unsigned char> start) {
    long skipped = reopen() ? NeAACDecInit(handle_.get(), start.data(), start.size(), &samplerate_, &channels_) : -1;
    return skipped >= 0 ? std::optional<std::size_t>(skipped) : std::nullopt;
}

bool faad_decoder::init_from_config(std::span<unsigned char> config) {
    // Unlike `NeAACDecInit`, this call returns no byte count: 0 is success.
    return reopen() && NeAACDecInit2(handle_.get(), config.data(), config.size(), &samplerate_, &channels_) == 0;
}

bool faad_decoder::decode(std::span<unsigned char> bytes) {
    auto* decoded = static_cast<const float*>(NeAACDecDecode(handle_.get(), &frame_, bytes.data(), bytes.size()));
    // Cleared first, so that a damaged or silent frame does not show the previous samples again. A
    // frame without samples still counts as decoded.
    samples_ = {};
    if (frame_.error == 0 && decoded && frame_.samples > 0 && frame_.channels > 0) {
        samplerate_ = frame_.samplerate;
        channels_ = frame_.channels;
        // Rounds down to whole frames, which the loop in `reorder_channels` relies on.
        reorder_channels({decoded, frame_.samples / channels_ * channels_});
    }
    return frame_.error == 0;
}

void faad_decoder::describe(format_info& format) const {
    format.channels = channels_;
    format.samplerate = int(samplerate_);
}

bool faad_decoder::reopen() {
    handle_.reset(NeAACDecOpen());
    if (!handle_)
        return false;
    NeAACDecConfiguration* configuration = NeAACDecGetCurrentConfiguration(handle_.get());
    configuration->outputFormat = FAAD_FMT_FLOAT;
    // Otherwise libfaad doubles the rate of streams up to 24000 Hz even if they carry no SBR. It
    // is set before the init call, which reads it to report the rate.
    configuration->dontUpSampleImplicitSBR = true;
    return NeAACDecSetConfiguration(handle_.get(), configuration);
}

// Mono and stereo already match, and counts above six have no row; these stay in libfaad's buffer
// uncopied.
void faad_decoder::reorder_channels(std::span<const float> decoded) {
    samples_ = decoded;
    if (channels_ < first_reordered_count || channels_ > last_reordered_count)
        return;
    reordered_.resize(decoded.size());
    for (std::size_t frame = 0; frame < decoded.size(); frame += channels_)
        for (int channel = 0; channel < channels_; ++channel)
            reordered_[frame + channel] = decoded[frame + wave_order[channels_ - first_reordered_count][channel]];
    samples_ = reordered_;
}
