// The output layouts and sample resolutions that the user chooses from. The settings file holds indexes into both.
#pragma once

#include "common/audio/channel_layout.h"

struct layout_choice {
    const wchar_t* name;
    int row;
    int encoding = encoding_none;
};

inline constexpr layout_choice layout_choices[] = {
    {L"1/0 - Mono", layout_mono},
    {L"2/0 - Stereo", layout_stereo},
    {L"3/0 - 3 Front", layout_3_front},
    {L"2/1 - Surround", layout_2_front_1_rear},
    {L"3/1 - Surround", layout_3_front_1_rear},
    {L"2/2 - Quadro", layout_quad},
    {L"3/2 - 5 channels", layout_3_front_2_rear},
    {L"1/0+LFE 1.1 Mono", layout_mono + layout_lfe},
    {L"2/0+LFE 2.1 Stereo", layout_stereo + layout_lfe},
    {L"2/1+LFE 3.1 Surround", layout_2_front_1_rear + layout_lfe},
    {L"3/1+LFE 4.1 Surround", layout_3_front_1_rear + layout_lfe},
    {L"3/0+LFE 3.1 Front", layout_3_front + layout_lfe},
    {L"2/2+LFE 4.1 Quadro", layout_quad + layout_lfe},
    {L"3/2+LFE 5.1 Channels", layout_5_1},
    {L"Dolby Surround/ProLogic", layout_stereo, encoding_mono_surround},
    {L"Dolby ProLogic II", layout_stereo, encoding_stereo_surround},
};
inline constexpr int stereo_choice = 1;

// By `sample_index`.
inline constexpr const wchar_t* resolution_names[] = {L"16Bit PCM", L"24Bit PCM", L"32Bit PCM", L"32Bit Float"};

// Does not tell the encodings apart.
const wchar_t* name_of(const channel_layout& layout);
