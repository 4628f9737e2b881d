#include "shared/directshow/media_type.h"

#include <uuids.h>

#include <cstring>

media_type::media_type(const AM_MEDIA_TYPE& type) : header_(type) {
    header_.pUnk = nullptr;
    if (type.pbFormat)
        block_.assign(type.pbFormat, type.pbFormat + type.cbFormat);
}

media_type::media_type(const WAVEFORMATEX& format)
    : header_{.majortype = MEDIATYPE_Audio,
              .subtype = MEDIASUBTYPE_PCM,
              .bFixedSizeSamples = TRUE,
              .lSampleSize = format.nBlockAlign,
              .formattype = FORMAT_WaveFormatEx},
      block_(sizeof format) {
    WAVEFORMATEX without_extension = format;
    without_extension.cbSize = 0;
    std::memcpy(block_.data(), &without_extension, sizeof format);
}

AM_MEDIA_TYPE media_type::view() const {
    AM_MEDIA_TYPE type = header_;
    type.cbFormat = ULONG(block_.size());
    type.pbFormat = const_cast<BYTE*>(block_.data());
    return type;
}

HRESULT media_type::copy_to(AM_MEDIA_TYPE& target) const {
    target = view();
    target.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(block_.size()));
    if (!target.pbFormat)
        return E_OUTOFMEMORY;
    std::memcpy(target.pbFormat, block_.data(), block_.size());
    return S_OK;
}

void media_type_deleter::operator()(AM_MEDIA_TYPE* type) const {
    if (type->pUnk)
        type->pUnk->Release();
    CoTaskMemFree(type->pbFormat);
    CoTaskMemFree(type);
}

std::optional<audio_format> pcm_format_of(const AM_MEDIA_TYPE& type) {
    if (type.majortype != MEDIATYPE_Audio || type.subtype != MEDIASUBTYPE_PCM ||
        type.formattype != FORMAT_WaveFormatEx || !type.pbFormat || type.cbFormat < sizeof(PCMWAVEFORMAT))
        return std::nullopt;
    WAVEFORMATEXTENSIBLE wave{};
    std::memcpy(&wave, type.pbFormat, std::min<size_t>(type.cbFormat, sizeof wave));

    const bool extensible = wave.Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE;
    const bool is_pcm = extensible ? wave.SubFormat == MEDIASUBTYPE_PCM : wave.Format.wFormatTag == WAVE_FORMAT_PCM;
    const audio_format format(wave.Format.nChannels, wave.Format.nSamplesPerSec, wave.Format.wBitsPerSample,
                              audio_format::integer_pcm, extensible ? wave.dwChannelMask : 0);
    return is_pcm && format.frame_size() > 0 && format.samplerate > 0 ? std::optional(format) : std::nullopt;
}

WAVEFORMATEX plain_wave_format(const audio_format& format) {
    return {.wFormatTag = WAVE_FORMAT_PCM,
            .nChannels = WORD(format.channels),
            .nSamplesPerSec = DWORD(format.samplerate),
            .nAvgBytesPerSec = DWORD(format.bytes_per_second()),
            .nBlockAlign = WORD(format.frame_size()),
            .wBitsPerSample = WORD(format.bits)};
}
