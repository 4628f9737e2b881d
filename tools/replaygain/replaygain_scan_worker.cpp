/*
 * Reads a file block by block, turns the samples into doubles scaled to 1.0 and passes them to the
 * peak scan and the loudness analysis. `run` returns 0 however it ends; `measured` tells success,
 * because only reaching the decoder's end sets the flag that it tests.
 */
#include "tools/replaygain/replaygain_scan_worker.h"

#include "common/audio/dsp.h"
#include "common/audio/sample_type.h"
#include "common/core/core.h"
#include "contracts/input.h"
#include "contracts/stream.h"
#include "shared/loudness/gain_analysis.h"
#include "shared/loudness/peak_scan.h"

#include <cmath>

namespace {

constexpr int block_frames = 4096;

} // namespace

// The thread must be over before the buffers and the track that `run` uses are destroyed.
replaygain_scan_worker::~replaygain_scan_worker() {
    stop();
    wait();
}

bool replaygain_scan_worker::start(gain_analysis* gain, double* peak, const list_info& track, bool album) {
    if (!gain || !peak)
        return false;
    track_ = track;
    gain_ = gain;
    peak_ = peak;
    album_ = album;
    stopping_ = false;
    read_whole_ = false;
    frames_ = 0;
    return create();
}

int replaygain_scan_worker::run() {
    if (track_.path.find(L"://") != std::wstring::npos)
        return 0;
    component_ptr<stream> source = core::create_stream(track_.path.c_str(), false);
    component_ptr<input> decoder = source ? core::create_input(source.get(), &track_, resolution_int16, 0) : nullptr;
    if (!decoder)
        return 0;
    format_info format;
    decoder->get_format(&format);
    duration_ = format.duration;
    samplerate_ = format.samplerate;
    const sample_index index = sample_index_of(format);
    const int frame = format.frame_size();
    if (index == sample_none || frame <= 0)
        return 0;
    // Integer samples are divided by their largest value, 32767 for 16 bits; float samples are
    // already on a scale of 1.
    const double full_scale = index == sample_float ? 1.0 : std::ldexp(1.0, format.bits - 1) - 1;
    block_.resize(std::size_t(frame) * block_frames);
    while (!stopping_) {
        const int bytes = decoder->read(block_.data(), int(block_.size()));
        position_ = decoder->get_position();
        if (bytes < 0) {
            read_whole_ = true;
            break;
        }
        // Zero bytes is not the end, which a negative count marks, so the thread yields and asks
        // again.
        if (bytes == 0) {
            Sleep(0);
            continue;
        }
        if (gain_->get_sample_rate() != format.samplerate) {
            // A rate of 0 means the analysis has not begun. Within an album at 44100, a file at
            // 48000 goes through `change_rate`, which keeps what was gathered.
            const bool begun = gain_->get_sample_rate() != 0 && album_ ? gain_->change_rate(format.samplerate)
                                                                       : gain_->init(format.samplerate);
            if (!begun)
                break;
        }
        const unsigned frames = unsigned(bytes / frame);
        const unsigned count = frames * unsigned(format.channels);
        samples_.resize(count);
        dsp::read_audio_chunk_64(index, block_.data(), samples_.data(), int(frames) * frame);
        dsp::scale64(samples_.data(), 1 / full_scale, count);
        *peak_ = peak_scan(samples_.data(), count, *peak_);
        if (!gain_->analyze(samples_.data(), unsigned(format.channels), frames))
            break;
        // Counted only once analysed: `measured` wants a twentieth of a second, 2205 frames at
        // 44100.
        frames_ += frames;
    }
    return 0;
}
