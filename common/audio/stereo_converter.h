#pragma once

#include "common/audio/overlapped_blocks.h"
#include "common/core/critsec.h"
#include "contracts/format_converter.h"

// The format converter: the channel mixer with its default settings, mixing to 16-bit stereo.
class stereo_converter : public created_component<format_converter> {
public:
    void configure(const audio_format* in, audio_format* out) override;
    const audio_format* get_in_format() override { return &in_format_; }
    const audio_format* get_out_format() override { return &out_format_; }
    const void* process(const void* data, int bytes, int* out_bytes) override;

private:
    void mix(std::span<const std::byte> input, const channel_layout& layout);
    void fold_and_mix(std::span<const std::byte> input);

    critsec lock_;
    audio_format in_format_;
    audio_format out_format_;
    channel_mixer mixer_;
    overlapped_blocks blocks_;
    // For an input that has no layout, such as 7.1: the channel of 5.1 that each of its channels is added to.
    std::vector<int> fold_targets_;
    std::vector<float> folded_;
    std::vector<std::byte> output_;
};
