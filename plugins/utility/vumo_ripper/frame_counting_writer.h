// Writes the compressed audio of a radio stream to a file frame by frame, leaves out the bytes that belong to no
// frame, and adds up the playing time of the frames written, so that titles can be placed in the saved file. One
// writer for each of ADTS AAC, AC-3 and MPEG audio Layers II and III. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct counted_frame {
    int length;  // bytes, with the header
    int samples; // per channel
    int rate;    // Hz
};

class frame_counting_writer {
public:
    virtual ~frame_counting_writer() = default;

    // False without a file, or when the file takes fewer bytes than given.
    bool write(const void* data, std::size_t size);

    double saved_seconds() const { return saved_seconds_; }
    int frame_count() const { return frame_count_; }
    // The bytes passed since frames last came in a run: noise holds what looks like a lone frame now and then.
    std::int64_t bytes_without_audio() const { return bytes_without_audio_; }
    // Whether any frames have come in a run; the lone ones before may be noise.
    bool has_audio() const { return has_audio_; }

protected:
    // The file is not owned.
    frame_counting_writer(std::FILE* file, std::size_t header_length) : file_(file), header_length_(header_length) {}

private:
    virtual std::optional<counted_frame> frame_at(const unsigned char* header) const = 0;

    void count(const counted_frame& frame);
    bool put(const unsigned char* bytes, std::size_t size);

    std::FILE* file_;
    const std::size_t header_length_;
    double saved_seconds_ = 0;
    int frame_count_ = 0;
    counted_frame last_{0, 0, 0};
    std::size_t pending_ = 0;
    std::string carry_;
    std::int64_t bytes_without_audio_ = 0;
    int frames_in_a_row_ = 0;
    bool has_audio_ = false;
};

std::unique_ptr<frame_counting_writer> make_adts_writer(std::FILE* file);
std::unique_ptr<frame_counting_writer> make_ac3_writer(std::FILE* file);
std::unique_ptr<frame_counting_writer> make_mpeg_writer(std::FILE* file);
// For a content type of the server: "audio/aac", "audio/aacp", "audio/ac3", "audio/a52" or "audio/mpeg"; null
// otherwise.
std::unique_ptr<frame_counting_writer> make_frame_writer(std::wstring_view content_type, std::FILE* file);
