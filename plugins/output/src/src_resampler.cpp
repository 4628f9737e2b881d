/*
 * Converts the sample rate with libsamplerate, which works on floats. process gathers the input as
 * floats, runs each full block through the converter and returns the output in the source's own
 * sample format; the remainder waits in float_input_ for the next call. The converter is made when
 * first needed and dropped by reset, which follows a change of settings or source format and a
 * failed conversion.
 */
#include "plugins/output/src/src_resampler.h"

#include "common/audio/dsp.h"

#include <algorithm>

namespace {

// The index of a name is passed on as libsamplerate's converter type, so the order must match its
// numbering: 0 is the best sinc, 3 zero order hold, 4 linear.
class src_modes : public mode_list {
public:
    int count() override { return std::size(names_); }
    const wchar_t* name(int index) override { return index >= 0 && index < count() ? names_[index] : L""; }

private:
    static constexpr const wchar_t* names_[] = {L"Sinc Best Quality", L"Sinc Middle Quality", L"Sinc Fast Quality",
                                                L"Zero Order Hold(ZOH)", L"Linear"};
};

} // namespace

mode_list* src_resampler::get_modes() {
    static src_modes modes;
    return &modes;
}

void src_resampler::configure(int target_rate, int mode, int block_bytes) {
    // One float is counted per frame, whatever the channels: 16384 bytes make 4096 frames. The
    // minimum of one matters, since convert_whole_blocks would never end with empty blocks.
    const int block_frames = std::max(block_bytes / int(sizeof(float)), 1);
    if (target_rate != target_rate_ || mode != mode_ || block_frames != block_frames_)
        reset();
    target_rate_ = target_rate;
    mode_ = mode;
    block_frames_ = block_frames;
}

const void* src_resampler::process(const void* data, int bytes, int* out_bytes, const audio_format* in,
                                   audio_format* out) {
    const audio_format format = *in;
    *out = format;
    out->samplerate = target_rate_;
    // At equal rates the caller's own buffer goes back, and nothing is held.
    if (format.samplerate == target_rate_) {
        *out_bytes = bytes;
        return data;
    }

    *out_bytes = 0;
    if (!prepare_for(format))
        return nullptr;
    gather(data, bytes);
    // A failure also discards what earlier blocks of this call produced, so the caller gets null
    // and zero bytes.
    if (!convert_whole_blocks())
        reset();
    *out_bytes = int(converted_.size());
    // Null is also the normal result while the input has not yet filled a block.
    return converted_.empty() ? nullptr : converted_.data();
}

void src_resampler::reset() {
    state_.reset();
    float_input_.clear();
    converted_.clear();
}

bool src_resampler::prepare_for(const audio_format& format) {
    source_.mask = format.mask; // no reason to start again
    if (format != source_)
        reset();
    source_ = format;
    // The rate is tested before the ratio divides by it.
    if (sample_index_of(format) == sample_none || format.samplerate <= 0 ||
        !src_is_valid_ratio(double(target_rate_) / format.samplerate))
        return false;
    if (int error = 0; !state_)
        state_.reset(src_new(mode_, format.channels, &error));
    return state_ != nullptr;
}

void src_resampler::gather(const void* data, int bytes) {
    const size_t held = float_input_.size();
    const int sample_bytes = source_.bits / 8;
    const int samples = std::max(bytes, 0) / sample_bytes;
    float_input_.resize(held + samples);
    dsp::read_audio_chunk(sample_index_of(source_), data, float_input_.data() + held, samples * sample_bytes);
}

bool src_resampler::convert_whole_blocks() {
    converted_.clear();
    const size_t block_samples = size_t(block_frames_) * source_.channels;
    size_t used = 0;
    for (; float_input_.size() - used >= block_samples; used += block_samples)
        if (!convert_block(&float_input_[used]))
            return false;
    float_input_.erase(float_input_.begin(), float_input_.begin() + used);
    return true;
}

bool src_resampler::convert_block(const float* block) {
    constexpr long spare_frames = 1000;
    const double ratio = double(target_rate_) / source_.samplerate;
    // From 44100 to 48000 Hz, 4096 frames give about 4458, so there is room for 5458. The spare
    // frames take output that the converter held back earlier.
    const long room = long(block_frames_ * ratio) + spare_frames;
    float_output_.resize(size_t(room) * source_.channels);

    SRC_DATA job{.data_in = block,
                 .data_out = float_output_.data(),
                 .input_frames = block_frames_,
                 .output_frames = room,
                 .src_ratio = ratio};
    // The converter may take only part of the input, so each pass goes on where the last one
    // stopped. A pass that neither takes nor gives anything would repeat forever, and counts as a
    // failure.
    while (job.input_frames > 0) {
        if (src_process(state_.get(), &job) != 0 || job.input_frames_used + job.output_frames_gen == 0)
            return false;
        const size_t held = converted_.size();
        const int bytes = int(job.output_frames_gen) * source_.frame_size();
        converted_.resize(held + bytes);
        // Every pass fills float_output_ from its start, so its frames are moved out before the
        // next.
        dsp::write_audio_chunk(sample_index_of(source_), float_output_.data(), converted_.data() + held, bytes);
        job.data_in += job.input_frames_used * source_.channels;
        job.input_frames -= job.input_frames_used;
    }
    return true;
}
