// The format of the audio that reaches the output, the track's duration and bitrate, and how far it has been heard.
#pragma once

#include "contracts/audio_format.h"

struct play_status : format_info {
    double position = 0; // seconds
};
