// The PCM format on the converter program's command line: "CHANNELS,RATE,BITS,TYPE,MASK", such as "2,44100,16,1,0".
#pragma once

#include "contracts/audio_format.h"

#include <optional>
#include <string>
#include <string_view>

std::wstring pcm_arguments(const audio_format& format);
// Nothing for a text that is not five decimal numbers, or for a format that no writer could take.
std::optional<audio_format> parse_pcm_arguments(std::wstring_view text);
