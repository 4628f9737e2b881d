// Driving an output as a playback session does.
#pragma once

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/output.h"
#include "tests/kit/audio.h"
#include "tests/kit/libraries.h"

#include <string_view>

// These throw when the output fails, or takes too long.
void write_all(output& target, const audio_format& format, std::string_view pcm);
void write_all(output& target, const kit::sound& sound, int bits = 16);
void drain(output& target);

std::string to_float_pcm(const kit::sound& sound);

// Lists the test driver as "시험 드라이버", behind an entry whose class is missing, while it lasts.
class asio_driver_registration {
public:
    asio_driver_registration();
    ~asio_driver_registration();
};
