/*
 * Turns float samples into MP3 with LAME. `start` checks the format against the chosen bit rate,
 * sets up a LAME handle and gives it to a `lame_encoder`, which converts each block to 16 bits and
 * delivers the coded bytes. `finish` flushes LAME and, where the output can seek, writes the
 * completed information frame over the start of the stream.
 */
#include "plugins/encoder/lame/lame_writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <vector>

namespace {

const writer_identity identity{.name = L"MP3 Encoder (Based LAME)",
                               .extension = L"mp3",
                               .page_names = {L"LAME MP3 File", L"LAME MP3 Record", L"LAME MP3 Cast"}};

constexpr int full_rates[] = {32000, 44100, 48000}, lower_rates[] = {8000, 11025, 12000, 16000, 22050, 24000};
// An index into `lame_kbps`, where 9 is 160 kbit/s; a rate inserted before it would move the
// limit.
constexpr int highest_lower_rate_index = 9;
constexpr int lame_frame = 1152;

struct lame_closer {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

class lame_encoder final : public frame_encoder {
public:
    // Owns `flags` from here on. LAME's worst case for n samples per channel is 1.25 n + 7200
    // bytes, here 1440 + 7200 = 8640, so a block must not exceed 1152 frames.
    lame_encoder(lame_global_flags* flags, int channels, bool info_frame)
        : flags_(flags), channels_(channels), info_frame_(info_frame), samples_(lame_frame * channels),
          mp3_(lame_frame * 5 / 4 + 7200) {}

    int frame_length() const override { return lame_frame; }

    // LAME pads the end itself, and counts only the audio in the information frame.
    void encode(const float* samples, int audio_frames, encoded_output& out) override {
        // Samples come in 16-bit scale, not as -1 to 1: 40000.0 becomes 32767, and 1.9 is cut to
        // 1. Without the clamp, converting an out-of-range float would be undefined.
        for (std::size_t i = 0; i < std::size_t(audio_frames * channels_); ++i)
            samples_[i] = int16_t(std::clamp(samples[i], -32768.0f, 32767.0f));
        // The interleaved call reads two channels, so mono takes the other one, without a right
        // channel.
        const int bytes = channels_ == 2 ? lame_encode_buffer_interleaved(flags_.get(), samples_.data(), audio_frames,
                                                                          mp3_.data(), int(mp3_.size()))
                                         : lame_encode_buffer(flags_.get(), samples_.data(), nullptr, audio_frames,
                                                              mp3_.data(), int(mp3_.size()));
        deliver(bytes, out);
    }

    void finish(encoded_output& out) override {
        deliver(lame_encode_flush(flags_.get(), mp3_.data(), int(mp3_.size())), out);
        if (!info_frame_)
            return;
        // Asked for only after the flush, when the frame count is final. A result above the
        // buffer's size is the size needed, with nothing written.
        const std::size_t bytes = lame_get_lametag_frame(flags_.get(), mp3_.data(), mp3_.size());
        if (bytes == 0 || bytes > mp3_.size())
            return out.fail();
        out.overwrite(0, std::as_bytes(std::span(mp3_).first(bytes)));
    }

private:
    void deliver(int bytes, encoded_output& out) {
        // Negative values are LAME's errors; 0 is normal while it still gathers input for a frame.
        if (bytes < 0)
            return out.fail();
        out.deliver(mp3_.data(), bytes);
    }

    std::unique_ptr<lame_global_flags, lame_closer> flags_;
    int channels_;
    bool info_frame_;
    std::vector<int16_t> samples_;
    std::vector<unsigned char> mp3_;
};

} // namespace

lame_writer::lame_writer() : bitrate_writer(identity, lame_bitrates) {}

std::unique_ptr<frame_encoder> lame_writer::start(const audio_format& format, encoded_output& out) {
    const bool full = std::ranges::count(full_rates, format.samplerate) > 0;
    const bool lower = std::ranges::count(lower_rates, format.samplerate) > 0;
    if (format.channels < 1 || format.channels > 2 || !(full || (lower && bitrate_index() <= highest_lower_rate_index)))
        return nullptr;
    lame_global_flags* flags = lame_init();
    if (!flags)
        return nullptr;
    // A broadcast cannot go back to its start.
    const bool info_frame = out.seekable();
    // Created before the settings, so that the handle is closed if `lame_init_params` fails.
    auto encoder = std::make_unique<lame_encoder>(flags, format.channels, info_frame);
    lame_set_num_channels(flags, format.channels);
    lame_set_in_samplerate(flags, format.samplerate);
    // Left unset, LAME may choose a lower output rate to suit the bit rate.
    lame_set_out_samplerate(flags, format.samplerate);
    lame_set_mode(flags, format.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(flags, kbps());
    lame_set_VBR(flags, vbr_off);
    lame_set_bWriteVbrTag(flags, info_frame);
    lame_set_write_id3tag_automatic(flags, 0);
    return lame_init_params(flags) < 0 ? nullptr : std::move(encoder);
}
