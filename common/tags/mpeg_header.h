// Describes a stream of MPEG audio from its first frame and the Xing or VBRI header in it. Used by one thread.
#pragma once

#include "common/core/stringx.h"
#include "common/tags/mpeg_frame.h"

#include <vector>

class stream;

class VUMO_API mpeg_header {
public:
    virtual ~mpeg_header() = default;

    // Looks for two matching frames in a row, behind any ID3v2 tag or RIFF header, and leaves the stream where it
    // stood. For a stream that cannot seek it waits for data, dispatching the thread's messages meanwhile.
    bool set_stream(stream* source);

    int get_id3v2_size() const { return id3v2_size_; }
    // The stream position of the first frame.
    int get_data_offset() const { return static_cast<int>(data_offset_); }
    // Bytes of the first frame.
    int get_frame_size() const { return first_.length; }
    // These two are averages where the bitrate varies. The bitrate is in kbit/s.
    int get_frame_length() const;
    int get_bitrate() const;
    // Seconds; 0 when unknown.
    double get_length() const;
    int get_samplerate() const { return first_.samplerate; }
    int get_channels() const { return first_.channels(); }
    int get_layer() const { return first_.layer; }
    // 1.0, 2.0 or 2.5.
    float get_version() const;
    bool is_mpeg1() const { return first_.version == mpeg_version::v1; }
    bool is_mpeg2() const { return !is_mpeg1(); }
    stringx get_mode() const;
    stringx get_emphasis() const;
    int get_protection() const { return first_.protection_bit; }
    int get_copyright() const { return first_.copyright; }
    int get_original() const { return first_.original; }

    int xing_header() const { return xing_.has_value(); }
    int vbri_header() const { return vbri_.has_value(); }
    // 0 unless one of those headers states it.
    int get_num_frames() const { return frames_; }
    int get_vbr_scale() const { return xing_ ? xing_->vbr_scale : 0; }
    // The position of `percent` of the playing time, in 256ths of the stream.
    int get_toc(int percent) const;
    // The distance in bytes from the first frame to that time, by the VBRI table.
    int seek_vbri(float milliseconds) const;

private:
    struct xing_record {
        int vbr_scale = 0;
        std::string toc;
    };

    struct vbri_record {
        int frames_per_entry = 0;
        // The bytes in each stretch of equal playing time.
        std::vector<std::int64_t> toc;
    };

    bool read_header(std::string_view bytes, std::int64_t position);
    bool read_xing(std::string_view frame);
    void read_vbri(std::string_view frame);
    std::int64_t audio_bytes() const;
    bool has_average() const { return frames_ > 0 && audio_bytes() > 0; }

    mpeg_frame first_;
    std::optional<xing_record> xing_;
    std::optional<vbri_record> vbri_;
    int frames_ = 0;
    int id3v2_size_ = 0;
    std::int64_t data_offset_ = 0;
    std::int64_t file_size_ = 0;
};
