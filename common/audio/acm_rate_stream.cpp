/*
 * Changes the rate of 16-bit mono samples by passing them through a system codec in blocks of a
 * fixed size. Incoming samples queue up in `pending_`, and each round tops up `source_` from
 * there, lets the driver convert it, moves what the driver left to the front and collects the
 * output in `converted_`. The driver's header points into `source_` and `destination_`, so neither
 * may be resized once it is prepared. If any step of the setup fails, `prepared_` stays false and
 * every conversion gives an empty answer.
 */
#include "common/audio/acm_rate_stream.h"

#include <algorithm>
#include <utility>

namespace {

constexpr DWORD sample_bytes = sizeof(int16_t);

WAVEFORMATEX mono_format(DWORD rate) {
    return {.wFormatTag = WAVE_FORMAT_PCM,
            .nChannels = 1,
            .nSamplesPerSec = rate,
            .nAvgBytesPerSec = rate * sample_bytes,
            .nBlockAlign = sample_bytes,
            .wBitsPerSample = 8 * sample_bytes};
}

} // namespace

acm_rate_stream::acm_rate_stream(int in_rate, int out_rate, int block_samples) : source_(block_samples) {
    WAVEFORMATEX from = mono_format(in_rate), to = mono_format(out_rate);
    const DWORD source_bytes = block_samples * sample_bytes;
    DWORD destination_bytes = 0;
    // A stream that opened but could not tell its size is left in `stream_`, and the destructor
    // still closes it.
    if (acmStreamOpen(&stream_, nullptr, &from, &to, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR ||
        acmStreamSize(stream_, source_bytes, &destination_bytes, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR)
        return;

    // With room to spare, for drivers that write more than they announce.
    destination_.resize(destination_bytes / sample_bytes * 5 / 2 + 1);
    // The driver is told only the size it announced, not the spare room. If it announces 1000
    // bytes, the buffer holds 500 * 5 / 2 + 1 = 1251 samples, but the header says 1000 bytes.
    header_ = {.cbStruct = sizeof header_,
               .pbSrc = reinterpret_cast<BYTE*>(source_.data()),
               .cbSrcLength = source_bytes,
               .pbDst = reinterpret_cast<BYTE*>(destination_.data()),
               .cbDstLength = destination_bytes};
    prepared_ = acmStreamPrepareHeader(stream_, &header_, 0) == MMSYSERR_NOERROR;
}

acm_rate_stream::~acm_rate_stream() {
    // The header has to be unprepared while the stream is still open, so closing comes last.
    if (prepared_) {
        // The header is accepted only with the length that it was prepared with.
        header_.cbSrcLength = DWORD(source_.size() * sample_bytes);
        acmStreamUnprepareHeader(stream_, &header_, 0);
    }
    if (stream_)
        acmStreamClose(stream_, 0);
}

std::span<const int16_t> acm_rate_stream::convert(std::span<const int16_t> samples) {
    converted_.clear();
    if (!prepared_)
        return converted_;
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    // Samples that the driver has not taken stay in `source_` for the next call, and those still
    // queued after a failed round stay in `pending_`. The output may therefore lag behind the
    // input.
    while (!pending_.empty() && convert_round()) {
    }
    return converted_;
}

// False when the driver fails or makes no progress.
bool acm_rate_stream::convert_round() {
    // Takes only what fits behind the samples left over. With a block of 1000, 200 left over and
    // 1500 waiting, 800 move and 700 go on waiting.
    const size_t moved = std::min(source_.size() - fill_, pending_.size());
    std::copy_n(pending_.begin(), moved, source_.begin() + fill_);
    pending_.erase(pending_.begin(), pending_.begin() + moved);
    fill_ += moved;

    // The start flag is given once in the life of the stream. Nothing can be moved only when
    // `source_` is already full, as the caller stops at an empty queue; the end flag then asks the
    // driver to take the remainder that it refused as whole blocks.
    const DWORD flags = (std::exchange(first_, false) ? ACM_STREAMCONVERTF_START : 0) |
                        (moved ? ACM_STREAMCONVERTF_BLOCKALIGN : ACM_STREAMCONVERTF_END);
    header_.cbSrcLength = DWORD(fill_ * sample_bytes);
    header_.cbDstLengthUsed = 0;
    if (acmStreamConvert(stream_, &header_, flags) != MMSYSERR_NOERROR)
        return false;

    // Both counts come from the driver and are held to the sizes of our buffers. When everything
    // was used, the shift does nothing and `fill_` simply becomes 0.
    const size_t used = std::min<size_t>(header_.cbSrcLengthUsed / sample_bytes, fill_);
    std::shift_left(source_.begin(), source_.begin() + fill_, used);
    fill_ -= used;
    const size_t produced = std::min<size_t>(header_.cbDstLengthUsed / sample_bytes, destination_.size());
    converted_.insert(converted_.end(), destination_.begin(), destination_.begin() + produced);
    // A round that neither took in samples nor used any would repeat unchanged, and the loop in
    // convert would never end.
    return moved > 0 || used > 0;
}
