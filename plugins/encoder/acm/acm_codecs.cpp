#include "plugins/encoder/acm/acm_codecs.h"

#include "common/core/text.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

struct acm_driver_closer {
    void operator()(HACMDRIVER driver) const { acmDriverClose(driver, 0); }
};
using unique_acm_driver = std::unique_ptr<std::remove_pointer_t<HACMDRIVER>, acm_driver_closer>;

// A codec that only decodes MP3 lists the formats too: only a conversion from PCM tells an encoder.
bool makes_from_pcm(HACMDRIVER driver, const WAVEFORMATEX& mp3) {
    WAVEFORMATEX pcm{.wFormatTag = WAVE_FORMAT_PCM,
                     .nChannels = mp3.nChannels,
                     .nSamplesPerSec = mp3.nSamplesPerSec,
                     .nAvgBytesPerSec = mp3.nSamplesPerSec * mp3.nChannels * 2u,
                     .nBlockAlign = WORD(mp3.nChannels * 2),
                     .wBitsPerSample = 16,
                     .cbSize = 0};
    return acmStreamOpen(nullptr, driver, &pcm, const_cast<WAVEFORMATEX*>(&mp3), nullptr, 0, 0,
                         ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_NONREALTIME) == MMSYSERR_NOERROR;
}

struct enumeration {
    HACMDRIVER driver;
    acm_codec* codec;
};

BOOL CALLBACK add_format(HACMDRIVERID, ACMFORMATDETAILSW* details, DWORD_PTR context, DWORD) {
    auto& found = *reinterpret_cast<enumeration*>(context);
    const WAVEFORMATEX& format = *details->pwfx;
    if (format.wFormatTag == WAVE_FORMAT_MPEGLAYER3 && makes_from_pcm(found.driver, format)) {
        const auto* bytes = reinterpret_cast<const std::byte*>(&format);
        found.codec->formats.emplace_back(bytes, bytes + sizeof(WAVEFORMATEX) + format.cbSize);
    }
    return TRUE;
}

void add_formats(HACMDRIVERID id, acm_codec& codec) {
    HACMDRIVER opened = nullptr;
    if (acmDriverOpen(&opened, id, 0) != MMSYSERR_NOERROR)
        return;
    unique_acm_driver driver(opened);
    DWORD largest = 0;
    if (acmMetrics(HACMOBJ(opened), ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR)
        largest = 0;
    largest = std::max<DWORD>(largest, sizeof(WAVEFORMATEX));
    std::vector<std::byte> buffer(largest);
    auto* format = reinterpret_cast<WAVEFORMATEX*>(buffer.data());
    format->cbSize = WORD(largest - sizeof(WAVEFORMATEX));
    ACMFORMATDETAILSW details{.cbStruct = sizeof details, .pwfx = format, .cbwfx = largest};
    enumeration found{opened, &codec};
    acmFormatEnumW(opened, &details, add_format, DWORD_PTR(&found), 0);

    auto key = [&](const std::vector<std::byte>& bytes) {
        const auto& f = *reinterpret_cast<const WAVEFORMATEX*>(bytes.data());
        return std::tuple(f.nSamplesPerSec, f.nAvgBytesPerSec, f.nChannels);
    };
    std::ranges::stable_sort(codec.formats, {}, key);
}

BOOL CALLBACK add_codec(HACMDRIVERID id, DWORD_PTR context, DWORD support) {
    if (!(support & ACMDRIVERDETAILS_SUPPORTF_CODEC))
        return TRUE;
    auto& codecs = *reinterpret_cast<std::vector<acm_codec>*>(context);
    acm_codec codec{.driver = id};
    ACMDRIVERDETAILSW details{.cbStruct = sizeof details};
    if (acmDriverDetailsW(id, &details, 0) == MMSYSERR_NOERROR)
        codec.long_name = details.szLongName;
    add_formats(id, codec);
    if (!codec.formats.empty())
        codecs.push_back(std::move(codec));
    return TRUE;
}

std::vector<acm_codec> list_codecs() {
    std::vector<acm_codec> codecs;
    DWORD count = 0;
    if (acmMetrics(nullptr, ACM_METRIC_COUNT_CODECS, &count) == MMSYSERR_NOERROR && count > 0)
        acmDriverEnum(add_codec, DWORD_PTR(&codecs), 0);
    std::ranges::stable_sort(codecs, [](const acm_codec& a, const acm_codec& b) { return a.long_name < b.long_name; });
    return codecs;
}

} // namespace

const std::vector<acm_codec>& acm_mp3_codecs() {
    static std::once_flag built;
    static std::vector<acm_codec> codecs;
    std::call_once(built, [] { codecs = list_codecs(); });
    return codecs;
}

std::wstring describe_format(const WAVEFORMATEX& format) {
    const int kbps = int((format.nAvgBytesPerSec + 1023) / 1024) * 8;
    return format_wide(L"%d Hz   %d kbps   %d-bit   %s", int(format.nSamplesPerSec), kbps,
                       format.wBitsPerSample == 8 ? 8 : 16, format.nChannels == 1 ? L"Mono" : L"Stereo");
}
