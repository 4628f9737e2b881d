// The resampler "SRC": libsamplerate, fed in blocks of a fixed length. A mode is one of its converter types.
#pragma once

#include "contracts/resampler.h"

#include <samplerate.h>

#include <cstddef>
#include <vector>

// Holds the converter and unfinished input between calls of process, so one object serves one
// stream at a time. The pointer that process returns is either the caller's own data or
// converted_, which a later process or reset may overwrite.
class src_resampler : public created_component<resampler> {
public:
    const wchar_t* get_name() override { return L"SRC"; }
    mode_list* get_modes() override;
    void configure(int target_rate, int mode, int block_bytes) override;
    const void* process(const void* data, int bytes, int* out_bytes, const audio_format* in,
                        audio_format* out) override;
    void reset() override;

private:
    struct state_deleter {
        void operator()(SRC_STATE* state) const { src_delete(state); }
    };

    bool prepare_for(const audio_format& format);
    void gather(const void* data, int bytes);
    bool convert_whole_blocks();
    bool convert_block(const float* block);

    int target_rate_ = 48000;
    int mode_ = SRC_SINC_BEST_QUALITY;
    int block_frames_ = 4096;
    // The format of the audio held, against which the next input is compared.
    audio_format source_;
    // Null until audio needs converting, and again after a reset.
    std::unique_ptr<SRC_STATE, state_deleter> state_;
    std::vector<float> float_input_;
    std::vector<float> float_output_;
    std::vector<std::byte> converted_;
};
