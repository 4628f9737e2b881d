// The AAC encoder's settings, by use. The page offers what the encoder can do; it keeps the rest as it was stored.
#pragma once

#include "plugins/encoder/family/use_settings.h"

inline constexpr int aac_qualities[] = {10,  20,  30,  40,  50,  60,  70,  80,  90, 100,
                                        110, 120, 130, 140, 150, 200, 300, 400, 500};
// Per channel.
inline constexpr int aac_kbps[] = {8, 18, 20, 24, 32, 40, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320, 384};

enum aac_key : int {
    aac_bitrate_mode,
    aac_quality,
    aac_bitrate,
    aac_use_bandwidth,
    aac_bandwidth,
    aac_mpeg,
    aac_object,
    aac_allow_ms,
    aac_use_tns,
    aac_use_lfe,
};
enum aac_object_type : int { aac_main, aac_low_complexity, aac_ltp };

inline const use_settings aac_settings(L"aac %s encoder", {{L"bitrate_mode", 0},
                                                           {L"quality", 9},
                                                           {L"bitrate", 8},
                                                           {L"use_bandwidth", 0},
                                                           {L"bandwidth", 18000},
                                                           {L"mpeg", 0},
                                                           {L"object", aac_low_complexity},
                                                           {L"allow_ms", 1},
                                                           {L"use_tns", 1},
                                                           {L"use_lfe", 0}});
