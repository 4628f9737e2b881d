#pragma once

#include "common/audio/fir/fir_converter.h"
#include "contracts/resampler.h"

#include <cstddef>

// The resampler "FIR". A change of its configuration or of the input's format drops the audio that it holds.
class fir_resampler : public created_component<resampler> {
public:
    const wchar_t* get_name() override { return L"FIR"; }
    mode_list* get_modes() override;
    void configure(int out_rate, int mode, int block_bytes) override;
    const void* process(const void* data, int bytes, int* out_bytes, const audio_format* in,
                        audio_format* out) override;
    void reset() override { converter_.reset(); }

private:
    void follow_format(const audio_format& format);
    // Answers the bytes put into `out_buffer_`.
    int convert(const void* data, int bytes);

    int out_rate_ = 48000;
    int mode_ = 0;
    int block_ = 16384;
    audio_format in_format_;
    std::unique_ptr<fir_converter> converter_;
    std::vector<double> samples_;
    std::vector<std::byte> out_buffer_;
};
