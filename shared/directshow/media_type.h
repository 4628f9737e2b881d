// A DirectShow media type as a value, and its relation to our audio formats.
#pragma once

#include "contracts/audio_format.h"

#include <windows.h>

#include <mmreg.h>
#include <strmif.h>

#include <memory>
#include <optional>
#include <vector>

class media_type {
public:
    explicit media_type(const AM_MEDIA_TYPE& type);
    // Integer PCM.
    explicit media_type(const WAVEFORMATEX& format);

    // Valid while this object lives.
    AM_MEDIA_TYPE view() const;
    // Hands out a copy whose format block the receiver frees.
    HRESULT copy_to(AM_MEDIA_TYPE& target) const;

private:
    AM_MEDIA_TYPE header_;
    std::vector<BYTE> block_;
};

// Owns a type that an enumerator or a sample has handed out.
struct media_type_deleter {
    void operator()(AM_MEDIA_TYPE* type) const;
};
using unique_media_type = std::unique_ptr<AM_MEDIA_TYPE, media_type_deleter>;

// Nothing unless the type is integer PCM.
std::optional<audio_format> pcm_format_of(const AM_MEDIA_TYPE& type);
// The plain form, which has no room for the channel mask.
WAVEFORMATEX plain_wave_format(const audio_format& format);
