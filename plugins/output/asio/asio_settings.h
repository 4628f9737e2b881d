// What every ASIO output of the process shares. The resampling values take effect at the next write, the others when an
// output opens.
#pragma once

#include "common/core/shared_settings.h"
#include "shared/output/device_mutex.h"
#include "shared/output/output_resampler.h"

inline constexpr const wchar_t* asio_name = L"ASIO";
inline constexpr int asio_rates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 64000, 88200, 96000};
inline constexpr int asio_priorities[] = {THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                          THREAD_PRIORITY_TIME_CRITICAL};

struct asio_values {
    int driver = 0; // an index into asio_driver_list(), not yet checked
    int buffer_ms = 300;
    int priority_index = 2;
    bool resample = true;
    int rate_index = 7;
    resampler_choice resampling;

    void read(const config_section& section);
    void write(const config_section& section) const;
};

inline shared_settings<asio_values> asio_settings;
using asio_settings_loader = settings_loader<asio_settings>;

inline device_mutex asio_mutex(L"VUMO-ASIO-045FA840-B10D-2G3-3436-006067709674");
