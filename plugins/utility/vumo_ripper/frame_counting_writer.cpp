/*
 * Copies recognised audio frames from a byte stream to a file, drops the bytes between them, and
 * counts frames and playing time. The base class finds frames across calls of any size; a small
 * subclass per format reads the header at a given place and reports length, samples and rate.
 * `write` first finishes a frame left open by an earlier call, then scans, and keeps a short tail
 * for the next one. `make_frame_writer` picks the subclass by content type.
 */
#include "plugins/utility/vumo_ripper/frame_counting_writer.h"

#include "common/core/text.h"
#include "common/tags/mpeg_frame.h"

#include <array>
#include <string_view>

extern "C" {
#include <a52dec/a52.h>
}

namespace {

// Indexed by four bits of the header. The zeros stand at indexes without a rate and make
// `frame_at` refuse the frame, which also keeps `count` from dividing by zero.
constexpr std::array<int, 16> adts_rates = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                            16000, 12000, 11025, 8000,  7350,  0,     0,     0};

class adts_writer final : public frame_counting_writer {
public:
    explicit adts_writer(std::FILE* file) : frame_counting_writer(file, 8) {}

private:
    std::optional<counted_frame> frame_at(const unsigned char* h) const override {
        // The mask ignores the version and checksum bits and requires the layer bits to be 0: F1
        // and F9 pass, while FB, from an MP3 header, gives F2 and fails.
        if (h[0] != 0xFF || (h[1] & 0xF6) != 0xF0)
            return std::nullopt;
        const int rate = adts_rates[(h[2] >> 2) & 0x0F];
        const int channels = ((h[2] & 1) << 2) | (h[3] >> 6);
        // The length spans 13 bits over three bytes: low bits 0, then 2E and 60, give 46 * 8 + 3 =
        // 371 bytes.
        const int length = ((h[3] & 3) << 11) | (h[4] << 3) | (h[5] >> 5);
        if (rate == 0 || channels == 0 || length == 0)
            return std::nullopt;
        return counted_frame{length, 1024, rate};
    }
};

class ac3_writer final : public frame_counting_writer {
public:
    explicit ac3_writer(std::FILE* file) : frame_counting_writer(file, 7) {}

private:
    std::optional<counted_frame> frame_at(const unsigned char* h) const override {
        std::uint8_t header[7];
        // `a52_syncinfo` takes a pointer to non-const bytes, so it gets a copy.
        std::copy(h, h + sizeof header, header);
        int flags = 0, rate = 0, bit_rate = 0;
        const int length = a52_syncinfo(header, &flags, &rate, &bit_rate);
        if (length == 0 || rate == 0)
            return std::nullopt;
        return counted_frame{length, 1536, rate};
    }
};

class mpeg_writer final : public frame_counting_writer {
public:
    explicit mpeg_writer(std::FILE* file) : frame_counting_writer(file, 4) {}

private:
    std::optional<counted_frame> frame_at(const unsigned char* h) const override {
        const auto frame = parse_mpeg_frame(std::string_view(reinterpret_cast<const char*>(h), 4));
        if (!frame || frame->layer == 1 || frame->bitrate == 0 || frame->samplerate == 0)
            return std::nullopt;
        return counted_frame{frame->length, frame->samples, frame->samplerate};
    }
};

} // namespace

void frame_counting_writer::count(const counted_frame& frame) {
    ++frame_count_;
    saved_seconds_ += static_cast<double>(frame.samples) / frame.rate;
}

bool frame_counting_writer::put(const unsigned char* bytes, std::size_t size) {
    return size == 0 || std::fwrite(bytes, 1, size, file_) == size;
}

// Audio comes as a run of frames at least this long.
constexpr int least_run = 4;

bool frame_counting_writer::write(const void* data, std::size_t size) {
    if (!file_)
        return false;
    auto bytes = static_cast<const unsigned char*>(data);
    // The rest of a frame that an earlier call began.
    if (pending_ > 0) {
        // A frame of 400 bytes with 150 at hand leaves 250 pending. A next call of 100 bytes
        // writes them and leaves 150; one of 300 then writes those 150, counts the frame and scans
        // the rest.
        if (pending_ > size) {
            pending_ -= size;
            return put(bytes, size);
        }
        if (!put(bytes, pending_))
            return false;
        count(last_);
        bytes += pending_;
        size -= pending_;
        pending_ = 0;
    }
    std::string joined;
    if (!carry_.empty()) {
        // `carry_` and `pending_` are never both in use, since an open frame takes the buffer to
        // its end. `joined` must outlive the loop, as `bytes` points into it.
        joined = carry_ + std::string(reinterpret_cast<const char*>(bytes), size);
        carry_.clear();
        bytes = reinterpret_cast<const unsigned char*>(joined.data());
        size = joined.size();
    }
    std::size_t at = 0, run_start = 0;
    bool in_run = false;
    while (size - at >= header_length_) {
        if (const auto frame = frame_at(bytes + at); frame && frame->length > 0) {
            if (!in_run)
                run_start = at;
            in_run = true;
            last_ = *frame;
            const auto length = static_cast<std::size_t>(frame->length);
            has_audio_ = has_audio_ || ++frames_in_a_row_ >= least_run;
            bytes_without_audio_ = frames_in_a_row_ >= least_run ? 0 : bytes_without_audio_ + frame->length;
            if (length <= size - at) {
                count(*frame);
                at += length;
            } else {
                pending_ = length - (size - at);
                at = size;
            }
        } else {
            // A run is written in one piece when it breaks; the search then moves on byte by byte,
            // and what it passes over is not written.
            if (in_run && !put(bytes + run_start, at - run_start))
                return false;
            in_run = false;
            frames_in_a_row_ = 0;
            ++bytes_without_audio_;
            ++at;
        }
    }
    // Fewer than `header_length_` bytes, too few to judge; they wait in `carry_` and are not
    // written yet.
    const std::size_t kept = size - at;
    if (in_run && !put(bytes + run_start, at - run_start))
        return false;
    if (kept > 0)
        carry_.assign(reinterpret_cast<const char*>(bytes + at), kept);
    return true;
}

std::unique_ptr<frame_counting_writer> make_adts_writer(std::FILE* file) {
    return std::make_unique<adts_writer>(file);
}

std::unique_ptr<frame_counting_writer> make_ac3_writer(std::FILE* file) {
    return std::make_unique<ac3_writer>(file);
}

std::unique_ptr<frame_counting_writer> make_mpeg_writer(std::FILE* file) {
    return std::make_unique<mpeg_writer>(file);
}

std::unique_ptr<frame_counting_writer> make_frame_writer(std::wstring_view content_type, std::FILE* file) {
    // Parameters after a semicolon are cut off, so `audio/mpeg; x=1` counts as `audio/mpeg`. An
    // unlisted type gives null, which the caller has to expect.
    const std::wstring_view type = trimmed(content_type.substr(0, content_type.find(L';')));
    if (equal_ignoring_case(type, L"audio/aac") || equal_ignoring_case(type, L"audio/aacp"))
        return make_adts_writer(file);
    if (equal_ignoring_case(type, L"audio/ac3") || equal_ignoring_case(type, L"audio/a52"))
        return make_ac3_writer(file);
    if (equal_ignoring_case(type, L"audio/mpeg"))
        return make_mpeg_writer(file);
    return nullptr;
}
