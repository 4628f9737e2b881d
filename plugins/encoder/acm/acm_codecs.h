// The installed ACM codecs that can make MP3, each with the MP3 formats that it makes from 16-bit PCM. The list is
// built at its first use, never while the library loads, and kept until the library unloads; codecs installed later
// show after a restart. It does not change once built, so any thread may read it.
#pragma once

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

#include <string>
#include <vector>

struct acm_codec {
    HACMDRIVERID driver = nullptr;
    std::wstring long_name;
    // Each a WAVEFORMATEX with its extra bytes; by sample rate, then bytes per second, then channels.
    std::vector<std::vector<std::byte>> formats;

    const WAVEFORMATEX& format(std::size_t index) const {
        return *reinterpret_cast<const WAVEFORMATEX*>(formats.at(index).data());
    }
};

// In the order of their long names, compared character by character.
const std::vector<acm_codec>& acm_mp3_codecs();

// The page's line for a format: "44100 Hz   128 kbps   16-bit   Stereo".
std::wstring describe_format(const WAVEFORMATEX& format);
