// Cuts MPEG audio of Layers II and III, and puts a Xing or Info frame of its own before the frames of each range, so
// that players know the new file's length and can seek in it.
#pragma once

#include "track/frame_extractor.h"

class mpeg_extractor final : public frame_extractor {
public:
    mpeg_extractor() : frame_extractor(4) {}

    const wchar_t* get_format_name() override { return L"mpeg"; }

private:
    std::optional<audio_frame> frame_at(const std::uint8_t* bytes) const override;
    std::int64_t first_frame_offset() override;
    void on_frame_indexed(const audio_frame& frame) override;
    bool write_range_header(std::FILE* output, std::size_t first, std::size_t last) override;

    std::optional<int> first_length_;
    bool variable_ = false; // the frames differ in length, if only by their padding
};

// The Xing or Info frame for a range whose first frame begins with `model`. `frame_ends` are the ends of the frame
// before the range, of every frame in it, and nothing else.
std::string xing_frame(std::uint32_t model, bool variable, std::span<const std::int64_t> frame_ends);
