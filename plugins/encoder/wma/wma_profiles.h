// The encoding profiles that the WMA page offers, and the chosen one of each use.
#pragma once

#include "plugins/encoder/family/use_settings.h"

#include <array>

struct wma_profile {
    const wchar_t* label;
    int kbps;
};

// Each is coded at its constant rate; libavcodec has neither variable rates nor lossless WMA.
inline constexpr std::array<wma_profile, 16> wma_profiles{{
    {L"CBR 32kbps", 32},
    {L"CBR 48kbps", 48},
    {L"CBR 64kbps", 64},
    {L"CBR 80kbps", 80},
    {L"CBR 96kbps", 96},
    {L"CBR 128kbps", 128},
    {L"CBR 160kbps", 160},
    {L"CBR 192kbps", 192},
    {L"CBR 256kbps", 256},
    {L"CBR 320kbps", 320},
    {L"VBR 48kbps", 48},
    {L"VBR 64kbps", 64},
    {L"VBR 96kbps", 96},
    {L"VBR 128kbps", 128},
    {L"VBR 160kbps", 160},
    {L"VBR 192kbps", 192},
}};
inline constexpr int wma_default_profile = 5;
inline const use_settings wma_settings(L"wma %s encoder", {{L"profile", wma_default_profile}});

// The stored profile of a use, or the default where the file holds an index outside the list.
inline int read_wma_profile(writer_use use) {
    return checked_index(wma_settings.read(use).at(0), int(wma_profiles.size()), wma_default_profile);
}
