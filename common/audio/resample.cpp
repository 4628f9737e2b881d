/*
 * Collects interleaved input as 16-bit samples in a queue, from which `process` takes as many
 * whole blocks as there are. `convert_block` splits a block into channels, runs each through its
 * own rate stream, interleaves the results and appends them to the output in the input's sample
 * format. An incomplete block waits in the queue for the next call.
 */
#include "common/audio/resample.h"

#include "common/audio/acm_rate_stream.h"
#include "common/audio/dsp.h"

#include <algorithm>

resample::resample() = default;
resample::~resample() = default;

void resample::init(int block) {
    // 1024 bytes make 512 frames. The least is 1, as the loop in `process` would not advance with
    // 0.
    block_frames_ = std::max(block / int(sizeof(int16_t)), 1);
}

void* resample::process(void* data, int bytes, int& out_bytes, const audio_format& in, const audio_format& out) {
    const configuration wanted{in.channels, in.samplerate, out.samplerate, block_frames_};
    if (wanted != current_)
        configure(wanted);
    // Tested after `configure`, so that a passage at equal rates also drops the queue and the
    // streams.
    if (in.samplerate == out.samplerate) {
        out_bytes = bytes;
        return data;
    }

    output_.clear();
    if (!streams_.empty()) {
        const int index = sample_index_of(in);
        dsp::append_as_16(index, data, bytes, queue_);
        const size_t block_samples = streams_.size() * block_frames_;
        size_t done = 0;
        for (; done + block_samples <= queue_.size(); done += block_samples)
            convert_block(&queue_[done], index);
        queue_.erase(queue_.begin(), queue_.begin() + done);
    }
    out_bytes = int(output_.size());
    return output_.empty() ? nullptr : output_.data();
}

void resample::configure(const configuration& wanted) {
    current_ = wanted;
    queue_.clear();
    streams_.clear();
    one_channel_.resize(wanted.block_frames);
    if (wanted.in_rate != wanted.out_rate && wanted.in_rate > 0 && wanted.out_rate > 0)
        for (int channel = 0; channel < wanted.channels; ++channel)
            streams_.push_back(std::make_unique<acm_rate_stream>(wanted.in_rate, wanted.out_rate, wanted.block_frames));
}

void resample::convert_block(const int16_t* frames, int index) {
    const size_t channels = streams_.size();
    interleaved_.clear();
    for (size_t channel = 0; channel < channels; ++channel) {
        for (size_t i = 0; i < one_channel_.size(); ++i)
            one_channel_[i] = frames[i * channels + channel];
        const std::span<const int16_t> converted = streams_[channel]->convert(one_channel_);
        // The streams share their settings and block length, and the interleaving relies on equal
        // counts from them.
        interleaved_.resize(converted.size() * channels);
        for (size_t i = 0; i < converted.size(); ++i)
            interleaved_[i * channels + channel] = converted[i];
    }

    // For 24 bits the factor is 8388607 / 32767, about 256.008; for 16 bits it is 1.
    dsp::scale32(interleaved_.data(), range_of(index).highest / range_of(sample_int16).highest,
                 unsigned(interleaved_.size()));
    const size_t start = output_.size(), bytes = interleaved_.size() * sample_size(index);
    output_.resize(start + bytes);
    dsp::write_audio_chunk(index, interleaved_.data(), output_.data() + start, int(bytes));
}
