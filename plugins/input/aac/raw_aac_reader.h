// Decodes AAC that has no container: ADTS and ADIF files, and the ADTS streams of radio stations.
#pragma once

#include "plugins/input/aac/faad_decoder.h"

class raw_aac_reader : public aac_reader {
public:
    bool open(const decoder_request& request) override;
    bool decode(pcm_queue& out) override;
    std::optional<std::int64_t> seek(std::int64_t frame) override;

    // The first frame that had samples.
    const NeAACDecFrameInfo& first_frame() const { return first_frame_; }

protected:
    // Drops what stands before the next ADTS header. False at the end, or when none comes within `max_junk_bytes`.
    bool resync_adts(std::int64_t max_junk_bytes);
    bool start_decoder();
    bool decode_frame();
    // How many bytes of the source the decoder has used up.
    std::int64_t position() const { return dropped_ + std::int64_t(consumed_); }

    stream* source_ = nullptr;
    faad_decoder faad_;

private:
    struct scan_result {
        std::int64_t blocks = 0;
        std::int64_t offset = 0;
        int samplerate = 0;
    };

    virtual bool begin() { return start_decoder(); }
    virtual bool recover() { return false; }

    std::span<unsigned char> refill_buffer();
    bool restart_at(std::int64_t offset);
    void measure();
    scan_result scan_adts_frames(std::int64_t max_blocks);

    std::vector<unsigned char> buffer_;
    std::size_t consumed_ = 0;
    std::int64_t dropped_ = 0; // the bytes of the source before the buffer
    std::int64_t data_offset_ = 0;
    NeAACDecFrameInfo first_frame_{};
    bool holds_frame_ = false;
};

// A station is joined in the middle of a frame, and goes on after damage, unless it has brought no frame that decodes
// for too long.
class adts_stream_reader final : public raw_aac_reader {
public:
    bool decode(pcm_queue& out) override;

private:
    bool begin() override;
    bool recover() override;

    std::int64_t last_frame_end_ = 0;
    int failures_ = 0;
    double seconds_ = 0;
    std::int64_t bytes_ = 0;
};
