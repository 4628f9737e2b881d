// Cuts AAC in ADTS frames of 1024 samples, behind any ID3v2 tag.
#pragma once

#include "track/frame_extractor.h"

class aac_extractor final : public frame_extractor {
public:
    aac_extractor() : frame_extractor(8) {}

    const wchar_t* get_format_name() override { return L"aac"; }

private:
    std::optional<audio_frame> frame_at(const std::uint8_t* bytes) const override;
    std::int64_t first_frame_offset() override;
};
