/*
 * Fits the converter to buffers of raw samples: each call widens the input to doubles, feeds it
 * and packs whatever output is ready in the input's own sample type. The converter is built when
 * first needed, from the current format and configuration. A change in either therefore only has
 * to drop it, and the next call builds a new one.
 */
#include "common/audio/fir/fir_resampler.h"

#include "common/audio/dsp.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr int best_mode = 0;

class fir_mode_list : public mode_list {
public:
    int count() override { return int(names.size()); }
    const wchar_t* name(int index) override { return index >= 0 && index < count() ? names[index] : L""; }

private:
    // An entry's place is its mode number, so the best quality must stay first, at `best_mode`;
    // any other number converts fast.
    static constexpr std::array names{L"Best Quality", L"Fast Quality"};
};

fir_mode_list fir_mode_names;

} // namespace

mode_list* fir_resampler::get_modes() {
    return &fir_mode_names;
}

void fir_resampler::configure(int out_rate, int mode, int block_bytes) {
    if (out_rate != out_rate_ || mode != mode_ || block_bytes != block_)
        reset();
    out_rate_ = out_rate;
    mode_ = mode;
    block_ = block_bytes;
}

const void* fir_resampler::process(const void* data, int bytes, int* out_bytes, const audio_format* in,
                                   audio_format* out) {
    *out = *in;
    *out_bytes = bytes;
    // Input that already has the wanted rate goes back as the caller's own pointer, without a
    // copy.
    if (in->samplerate == out_rate_)
        return data;

    follow_format(*in);
    out->samplerate = out_rate_;
    try {
        *out_bytes = convert(data, bytes);
    } catch (const std::bad_alloc&) {
        // When memory runs out, the audio held so far is lost and the next call starts afresh.
        reset();
        *out_bytes = 0;
    }
    // The result lies in `out_buffer_` and is overwritten by a later conversion. Null with 0 bytes
    // is also the normal answer while the converter still gathers a block.
    return *out_bytes > 0 ? out_buffer_.data() : nullptr;
}

void fir_resampler::follow_format(const audio_format& format) {
    // The speakers make no difference to the filters.
    in_format_.mask = format.mask;
    // The mask was copied beforehand, so a difference in it alone cannot cause a reset.
    if (in_format_ != format)
        reset();
    in_format_ = format;
}

int fir_resampler::convert(const void* data, int bytes) {
    const int index = sample_index_of(in_format_), size = sample_size(index);
    if (!converter_ && index != sample_none)
        converter_ = create_fir_converter({in_format_.samplerate, out_rate_, in_format_.channels, mode_ != best_mode});
    // An unknown sample type or rates without a plan end here, before `size` is used as a divisor.
    if (!converter_)
        return 0;

    samples_.resize(std::max(bytes, 0) / size);
    dsp::read_audio_chunk_64(index, data, samples_.data(), bytes);
    converter_->feed(samples_.data(), int(samples_.size()));

    out_buffer_.resize(size_t(converter_->available()) * size);
    dsp::write_audio_chunk_64(index, converter_->output_data(), out_buffer_.data(), int(out_buffer_.size()));
    converter_->clear_output();
    return int(out_buffer_.size());
}
