// Cuts raw AC-3 streams into whole sync frames of 1536 samples.
#pragma once

#include "track/frame_extractor.h"

class ac3_extractor final : public frame_extractor {
public:
    ac3_extractor() : frame_extractor(7) {}

    const wchar_t* get_format_name() override { return L"ac3"; }

private:
    std::optional<audio_frame> frame_at(const std::uint8_t* bytes) const override;
};
