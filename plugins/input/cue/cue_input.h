// Plays one track of a cue sheet: a stretch of the audio file, which that file's own decoder delivers.
#pragma once

#include "contracts/input.h"
#include "contracts/stream.h"

#include <optional>

class cue_input final : public created_component<input> {
public:
    bool open(stream* source, const list_info* track, int resolution, int dither) override;
    void close() override;
    void seek(double seconds) override;
    format_info* get_format(format_info* format) override;
    int read(void* buffer, int bytes) override;
    double get_position() override;
    bool is_buffering() override { return false; }
    bool can_seek() override { return true; }
    bool accepts_content_type(const wchar_t*) override { return false; }
    bool accepts_file(stream* source, const wchar_t* path) override;

private:
    std::int64_t frame_at(double seconds) const;
    void go_to(std::int64_t frame);

    component_ptr<stream> audio_;
    component_ptr<input> decoder_;
    format_info format_;
    double length_ = 0;

    // Frames of the audio file, so that neighbouring tracks meet exactly. The last track has no end of its own.
    std::int64_t first_frame_ = 0;
    std::int64_t next_frame_ = 0;
    std::optional<std::int64_t> end_frame_;
};
