/*
 * Plays the part of an ACM driver that turns 16-bit PCM into MP3. `install_test_mp3_codec`
 * registers a procedure, and the manager then sends that procedure messages: first for the details
 * of the driver, its tags and its formats, then to open, size, convert and close a stream. The
 * table `offered` decides what is listed and what can be opened. A LAME encoder is made when a
 * stream opens, travels in the stream's `dwDriver`, and is freed when the stream closes.
 */
#include "tests/plugins/encoder/test_mp3_codec.h"

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// The driver side of the Audio Compression Manager, which MinGW's headers leave out.
constexpr UINT acm_base = DRV_USER + 0x2000;
// These must equal the numbers that the manager sends. A message that matches none of them ends in
// the default branch of `driver_proc` and is refused.
constexpr UINT driver_details = acm_base + 10, format_tag_details = acm_base + 25, format_details = acm_base + 26,
               stream_open = acm_base + 76, stream_close = acm_base + 77, stream_size = acm_base + 78,
               stream_convert = acm_base + 79;

// The manager passes a pointer to this layout in a message parameter, so the order and width of
// the fields must not change. `dwDriver` is the driver's own: it holds the LAME handle between
// open and close.
struct stream_instance {
    DWORD cbStruct;
    WAVEFORMATEX* pwfxSrc;
    WAVEFORMATEX* pwfxDst;
    void* pwfltr;
    DWORD_PTR dwCallback;
    DWORD_PTR dwInstance;
    DWORD fdwOpen;
    DWORD fdwDriver;
    DWORD_PTR dwDriver;
    HACMSTREAM has;
};

// `fdwSize` says which of the two lengths is given; the driver fills in the other.
struct stream_sizes {
    DWORD cbStruct;
    DWORD fdwSize;
    DWORD cbSrcLength;
    DWORD cbDstLength;
};

// Also laid out as the manager passes it. The driver reads the buffers and their lengths and
// reports back through the two `Used` fields.
struct stream_header {
    DWORD cbStruct;
    DWORD fdwStatus;
    DWORD_PTR dwUser;
    BYTE* pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    DWORD_PTR dwSrcUser;
    BYTE* pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    DWORD_PTR dwDstUser;
    DWORD fdwConvert;
};

struct offered_format {
    DWORD rate;
    WORD channels;
    DWORD kbps;
};
// Each pair of rate and channels appears once, which lets `offer_for` find an offer by these two
// alone. The positions are also the format indexes that the manager asks for.
constexpr offered_format offered[] = {{44100, 2, 128}, {22050, 2, 64}, {44100, 1, 64}};

// By driver: each has a procedure of its own, and so a name of its own.
std::wstring codec_names[4];

// One kbit/s is 125 bytes per second, so 128 gives 16000. A frame of 1152 samples at 44100 Hz then
// takes 16000 * 1152 / 44100 = 417 bytes, rounded down.
MPEGLAYER3WAVEFORMAT mp3_format(const offered_format& offer) {
    MPEGLAYER3WAVEFORMAT format{};
    format.wfx = {.wFormatTag = WAVE_FORMAT_MPEGLAYER3,
                  .nChannels = offer.channels,
                  .nSamplesPerSec = offer.rate,
                  .nAvgBytesPerSec = offer.kbps * 125,
                  .nBlockAlign = 1,
                  .wBitsPerSample = 0,
                  .cbSize = MPEGLAYER3_WFX_EXTRA_BYTES};
    format.wID = MPEGLAYER3_ID_MPEG;
    format.nBlockSize = WORD(offer.kbps * 125 * 1152 / offer.rate);
    format.nFramesPerBlock = 1;
    return format;
}

bool is_pcm16(const WAVEFORMATEX& format) {
    return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16;
}

// The bit rate is not compared: the one in the table is what the encoder will use. The pointer
// leads into the constant table and so stays valid.
const offered_format* offer_for(const WAVEFORMATEX& mp3) {
    for (const offered_format& offer : offered)
        if (mp3.wFormatTag == WAVE_FORMAT_MPEGLAYER3 && mp3.nSamplesPerSec == offer.rate &&
            mp3.nChannels == offer.channels)
            return &offer;
    return nullptr;
}

LRESULT details_of_tag(ACMFORMATTAGDETAILSW& details, DWORD how) {
    // A query by index knows 0 for PCM and 1 for MP3, and a query by tag names its own. Any other
    // kind, such as the one for the largest format, gets MP3, whose structure is the larger of the
    // two.
    const DWORD tag = how == ACM_FORMATTAGDETAILSF_INDEX
                          ? (details.dwFormatTagIndex == 0 ? WAVE_FORMAT_PCM : WAVE_FORMAT_MPEGLAYER3)
                      : how == ACM_FORMATTAGDETAILSF_FORMATTAG ? details.dwFormatTag
                                                               : WAVE_FORMAT_MPEGLAYER3;
    if ((how == ACM_FORMATTAGDETAILSF_INDEX && details.dwFormatTagIndex > 1) ||
        (tag != WAVE_FORMAT_PCM && tag != WAVE_FORMAT_MPEGLAYER3))
        return ACMERR_NOTPOSSIBLE;
    const bool pcm = tag == WAVE_FORMAT_PCM;
    details.dwFormatTagIndex = pcm ? 0 : 1;
    details.dwFormatTag = tag;
    details.cbFormatSize = pcm ? sizeof(PCMWAVEFORMAT) : sizeof(MPEGLAYER3WAVEFORMAT);
    details.fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    // PCM is announced as a tag without standard formats, which agrees with `details_of_format`:
    // it answers for MP3 alone.
    details.cStandardFormats = pcm ? 0 : DWORD(std::size(offered));
    wcscpy(details.szFormatTag, pcm ? L"PCM" : L"MPEG Layer-3");
    return MMSYSERR_NOERROR;
}

LRESULT details_of_format(ACMFORMATDETAILSW& details, DWORD how) {
    // The size of the caller's buffer is checked here because the copy below writes a whole MP3
    // structure into it.
    if (how != ACM_FORMATDETAILSF_INDEX || details.dwFormatTag != WAVE_FORMAT_MPEGLAYER3 ||
        details.dwFormatIndex >= std::size(offered) || details.cbwfx < sizeof(MPEGLAYER3WAVEFORMAT))
        return ACMERR_NOTPOSSIBLE;
    const MPEGLAYER3WAVEFORMAT format = mp3_format(offered[details.dwFormatIndex]);
    std::memcpy(details.pwfx, &format, sizeof format);
    details.cbwfx = sizeof format;
    details.fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    details.szFormat[0] = 0;
    return MMSYSERR_NOERROR;
}

LRESULT open_stream(stream_instance& instance) {
    const offered_format* offer = offer_for(*instance.pwfxDst);
    // The driver neither resamples nor mixes channels, so the source must have the rate and
    // channels of the offer: PCM at 48000 Hz is refused. The test for a null offer has to come
    // before the offer is read.
    if (!is_pcm16(*instance.pwfxSrc) || !offer || instance.pwfxSrc->nSamplesPerSec != offer->rate ||
        instance.pwfxSrc->nChannels != offer->channels)
        return ACMERR_NOTPOSSIBLE;
    // A query only asks whether the conversion is possible. It is answered before an encoder
    // exists, so nothing is left to free.
    if (instance.fdwOpen & ACM_STREAMOPENF_QUERY)
        return MMSYSERR_NOERROR;
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, offer->channels);
    lame_set_in_samplerate(lame, int(offer->rate));
    lame_set_out_samplerate(lame, int(offer->rate));
    lame_set_mode(lame, offer->channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, int(offer->kbps));
    // The VBR tag is a frame at the start that has to be filled in once the end is known, which a
    // stream of converted blocks cannot do.
    lame_set_bWriteVbrTag(lame, 0);
    // On failure the encoder is freed here, as its handle has not yet been stored in the stream.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return MMSYSERR_ERROR;
    }
    instance.dwDriver = DWORD_PTR(lame);
    return MMSYSERR_NOERROR;
}

LRESULT convert(stream_instance& instance, stream_header& header) {
    auto* lame = reinterpret_cast<lame_global_flags*>(instance.dwDriver);
    const int channels = instance.pwfxSrc->nChannels;
    // A frame here is one 16-bit sample for each channel, so 4608 bytes of stereo are 1152 frames.
    const int frames = int(header.cbSrcLength) / (2 * channels);
    const auto* samples = reinterpret_cast<const short*>(header.pbSrc);
    int bytes = channels == 2
                    ? lame_encode_buffer_interleaved(lame, const_cast<short*>(samples), frames, header.pbDst,
                                                     int(header.cbDstLength))
                    : lame_encode_buffer(lame, samples, nullptr, frames, header.pbDst, int(header.cbDstLength));
    // LAME holds samples back, so a block may succeed with 0 bytes. The last block also flushes
    // the encoder, and the flushed bytes go behind those just written, within the space that is
    // left.
    if (bytes >= 0 && (header.fdwConvert & ACM_STREAMCONVERTF_END)) {
        const int flushed = lame_encode_flush(lame, header.pbDst + bytes, int(header.cbDstLength) - bytes);
        bytes = flushed < 0 ? flushed : bytes + flushed;
    }
    if (bytes < 0)
        return MMSYSERR_ERROR;
    // Counts whole frames only: of 4610 bytes of stereo, 4608 are reported as used and the odd two
    // are left to the caller.
    header.cbSrcLengthUsed = DWORD(frames * 2 * channels);
    header.cbDstLengthUsed = DWORD(bytes);
    return MMSYSERR_NOERROR;
}

// The template argument ties a procedure to its entry in `codec_names`. Each instance is a
// function with an address of its own, so several drivers can be registered side by side.
template <int driver>
LRESULT CALLBACK driver_proc(DWORD_PTR, HDRVR, UINT message, LPARAM first, LPARAM second) {
    switch (message) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_OPEN:
    case DRV_CLOSE:
        return 1;
    case driver_details: {
        auto& details = *reinterpret_cast<ACMDRIVERDETAILSW*>(first);
        // The smaller of the caller's size and the full size is also the number of bytes copied
        // below, so a caller with a shorter structure is not written past its end.
        ACMDRIVERDETAILSW filled{.cbStruct = std::min<DWORD>(details.cbStruct, sizeof filled),
                                 .fccType = ACMDRIVERDETAILS_FCCTYPE_AUDIOCODEC,
                                 .wMid = 1,
                                 .wPid = 1,
                                 .vdwACM = 0x03320000,
                                 .vdwDriver = 0x01000000,
                                 .fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC,
                                 .cFormatTags = 2};
        wcscpy(filled.szShortName, L"test mp3");
        // Copies at most one character less than the field holds; the rest was zeroed by the
        // initialiser, so a long name is cut but still terminated.
        wcsncpy(filled.szLongName, codec_names[driver].c_str(), ACMDRIVERDETAILS_LONGNAME_CHARS - 1);
        std::memcpy(&details, &filled, filled.cbStruct);
        return MMSYSERR_NOERROR;
    }
    case format_tag_details:
        // The low four bits hold the kind of query, and the mask drops the other flags so that the
        // comparisons work.
        return details_of_tag(*reinterpret_cast<ACMFORMATTAGDETAILSW*>(first), DWORD(second) & 0xF);
    case format_details:
        return details_of_format(*reinterpret_cast<ACMFORMATDETAILSW*>(first), DWORD(second) & 0xF);
    case stream_open:
        return open_stream(*reinterpret_cast<stream_instance*>(first));
    case stream_close:
        lame_close(reinterpret_cast<lame_global_flags*>(reinterpret_cast<stream_instance*>(first)->dwDriver));
        return MMSYSERR_NOERROR;
    case stream_size: {
        auto& sizes = *reinterpret_cast<stream_sizes*>(second);
        // From the source, the estimate follows LAME's rule of 1.25 bytes per sample plus 7200:
        // 4608 bytes of mono are 2304 samples and give 2880 + 7200 = 10080. Stereo needs less.
        // From the destination, it is eight source bytes for each MP3 byte.
        if (sizes.fdwSize & ACM_STREAMSIZEF_DESTINATION)
            sizes.cbSrcLength = sizes.cbDstLength * 8;
        else
            sizes.cbDstLength = sizes.cbSrcLength * 5 / 8 + 7200;
        return MMSYSERR_NOERROR;
    }
    case stream_convert:
        return convert(*reinterpret_cast<stream_instance*>(first), *reinterpret_cast<stream_header*>(second));
    default:
        // Messages below `DRV_USER` are the general ones of Windows drivers and get the system's
        // default answer.
        return message < DRV_USER ? DefDriverProc(0, nullptr, message, first, second) : MMSYSERR_NOTSUPPORTED;
    }
}

} // namespace

bool install_test_mp3_codec(const std::wstring& long_name) {
    using procedure = LRESULT(CALLBACK*)(DWORD_PTR, HDRVR, UINT, LPARAM, LPARAM);
    static const procedure procedures[] = {driver_proc<0>, driver_proc<1>, driver_proc<2>, driver_proc<3>};
    static int installed = 0;
    // There is one procedure for each slot, so a fifth call returns false without asking the
    // manager.
    if (installed == int(std::size(procedures)))
        return false;
    // The name must be in place before the driver is added, because the procedure reads it
    // whenever it is asked for its details.
    codec_names[installed] = long_name;
    HACMDRIVERID id = nullptr;
    // The slot is used up even when the manager refuses the driver. The id is not kept, so nothing
    // here removes a driver once it is added.
    return acmDriverAdd(&id, GetModuleHandleW(nullptr), LPARAM(procedures[installed++]), 0,
                        ACM_DRIVERADDF_FUNCTION | ACM_DRIVERADDF_LOCAL) == MMSYSERR_NOERROR;
}
