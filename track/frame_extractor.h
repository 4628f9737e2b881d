// The common ground of the extractors that cut streams of self-contained frames (AAC in ADTS, AC-3, MPEG audio).
//
// The frames are indexed once, on first use, by the offset of the byte after each. A cut at time t falls after the
// first k + 1 frames, k being t's share of all frames rounded to the nearest; ranges that share a time therefore share
// an offset. Bytes between frames are never copied. One thread at a time.
#pragma once

#include "contracts/track_extractor.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct audio_frame {
    int length; // bytes, header included
    int samples;
    int sample_rate;
};

class frame_extractor : public created_component<track_extractor> {
public:
    void open(stream* source) override;
    bool extract(std::FILE* output, double start, double end) override;
    double get_length() override;

protected:
    explicit frame_extractor(std::size_t header_bytes) : header_bytes_(header_bytes) {}

    // Given `header_bytes` bytes; nothing when no frame starts there.
    virtual std::optional<audio_frame> frame_at(const std::uint8_t* bytes) const = 0;
    // Where the frames begin, after anything that is not audio.
    virtual std::int64_t first_frame_offset() { return 0; }
    virtual void on_frame_indexed(const audio_frame&) {}
    // Written before the frames of a range that runs from the end of frame `first` to that of frame `last`.
    virtual bool write_range_header(std::FILE*, std::size_t /*first*/, std::size_t /*last*/) { return true; }

    stream* source() const { return source_; }
    const std::vector<std::int64_t>& frame_ends() const { return frame_ends_; }

private:
    class walker;

    void build_index();
    std::size_t entry_at(double seconds) const;
    bool copy_frames(std::FILE* output, std::int64_t from, std::int64_t to);

    const std::size_t header_bytes_;
    stream* source_ = nullptr;
    std::int64_t opened_at_ = 0;
    bool indexed_ = false;
    std::vector<std::int64_t> frame_ends_;
    double duration_ = 0;
};
