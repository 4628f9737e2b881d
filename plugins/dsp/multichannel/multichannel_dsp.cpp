/*
 * Runs each playback block through the stream that belongs to the calling thread. `process` checks
 * the format, hands the stored settings to the stream and reports the new size and format, so a
 * changed setting is picked up by the next block. The remaining calls read or adjust the streams
 * under the same lock.
 */
#include "plugins/dsp/multichannel/multichannel_dsp.h"

#include <algorithm>

multichannel_dsp& multichannel_dsp::instance() {
    static multichannel_dsp only;
    return only;
}

void* multichannel_dsp::process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) {
    // Copied first, so the code still works when `in` and `out` point to the same structure.
    const audio_format format = *in;
    *out_bytes = bytes;
    *out = format;
    if (!data || bytes <= 0)
        return data;

    auto_sync locked(lock_);
    const bool understood =
        sample_index_of(format) != sample_none && format.samplerate > 0 && layout_from_format(format, input_layout_);
    if (understood)
        input_rate_ = format.samplerate;
    if (!enabled_ || !understood) {
        // Dropping the stream discards its buffered audio, so processing starts from silence when
        // it resumes.
        streams_.drop_mine();
        return data;
    }

    multichannel_stream& stream = streams_.mine();
    stream.configure(input_layout_, input_rate_, settings_, drc_);
    const std::span<std::byte> result = stream.process({static_cast<const std::byte*>(data), size_t(bytes)});
    format_from_layout(settings_.output_layout, *out, input_rate_);
    *out_bytes = int(result.size());
    // A short block may complete nothing. The caller then gets its own pointer back with a size of
    // 0.
    return result.empty() ? data : result.data();
}

void multichannel_dsp::set_settings(const multichannel_settings& settings) {
    auto_sync locked(lock_);
    // Only a changed master gain lifts what the limiter has lowered; other settings leave it
    // alone.
    if (settings.master_gain != settings_.master_gain)
        streams_.for_each([&](multichannel_stream& stream) { stream.set_current_gain(settings.master_gain); });
    settings_ = settings;
}

void multichannel_dsp::restart_session() {
    auto_sync locked(lock_);
    // The calling thread selects the stream, so this must run on the session's own thread.
    streams_.drop_mine();
}

void multichannel_dsp::reconfigure() {
    auto_sync locked(lock_);
    streams_.for_each([](multichannel_stream& stream) { stream.restart(); });
}

channel_layout multichannel_dsp::get_input_layout() {
    auto_sync locked(lock_);
    return input_layout_;
}

int multichannel_dsp::get_input_rate() {
    auto_sync locked(lock_);
    return input_rate_;
}

channel_mixer::per_speaker multichannel_dsp::read_meters() {
    auto_sync locked(lock_);
    channel_mixer::per_speaker highest{};
    streams_.for_each([&](multichannel_stream& stream) {
        // Reading clears a stream's peaks, so a second reader would miss them.
        std::ranges::transform(highest, stream.read_meters(), highest.begin(), std::ranges::max);
    });
    return highest;
}
