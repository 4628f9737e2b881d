/*
 * Plays PCM as AC-3 over waveOut: write resamples to the link's rate, applies the volume, packs
 * the result into bursts and sends them to the queue. Volume has to come before the packer,
 * because bursts are coded data that cannot be scaled. The public methods take output_lock, and
 * the private ones rely on it being held.
 */
#include "plugins/output/spdif/spdif_output.h"

#include "plugins/output/spdif/spdif_settings.h"
#include "shared/output/sample_level.h"
#include "shared/output/wave_format.h"

namespace {

constexpr audio_format link_format(2, ac3_packer::rate, 16, ac3_bursts);
constexpr DWORD mutex_timeout_ms = 5000;
constexpr ULONGLONG stall_timeout_ms = 5000;

} // namespace

spdif_output::spdif_output() : wave_queue_output(spdif_name, spdif_name) {}

bool spdif_output::open() {
    auto_sync guard(output_lock);
    if (queue_)
        return true;
    const spdif_values settings = spdif_settings.get();
    auto packer = ac3_packer::create(format(), spdif_bitrates_kbps[settings.bitrate_index]);
    // The mutex is asked for last, so a failure before it leaves nothing to release.
    if (!packer || !select_resampler() || !spdif_mutex.acquire(mutex_timeout_ms))
        return false;
    queue_ = wave_queue::open(settings.device, link_format, settings.buffer_ms);
    if (!queue_) {
        spdif_mutex.release();
        return false;
    }
    packer_ = std::move(packer);
    return true;
}

int spdif_output::write(const audio_format* format, const void* data, int bytes) {
    auto_sync guard(output_lock);
    if (!open_for(*format) || !select_resampler())
        return -1;
    // Audio is refused before the resampler and the packer see it, as they would keep some of it
    // although none was reported as taken.
    if (queue_->is_paused())
        return 0;
    const std::span<const std::byte> pcm = resampler_.process(*format, data, bytes);
    levelled_.resize(pcm.size());
    copy_at_volume(*format, audible_volume(), pcm, levelled_.data());
    return send(packer_->pack(levelled_)) ? bytes : -1;
}

void spdif_output::flush() {
    auto_sync guard(output_lock);
    if (!queue_)
        return;
    queue_->flush();
    // Audio still waiting for a full frame or block is dropped with the queue, or it would sound
    // ahead of the next write.
    packer_->flush();
    resampler_.reset();
}

void spdif_output::close() {
    auto_sync guard(output_lock);
    resampler_.release();
    if (!queue_)
        return;
    packer_.reset();
    // The device is closed before the mutex lets another holder in.
    queue_.reset();
    spdif_mutex.release();
}

int spdif_output::get_latency() {
    auto_sync guard(output_lock);
    if (!queue_)
        return 0;
    const int64_t link_frames = queue_->get_latency() / link_format.frame_size() + packer_->frames_waiting();
    // Link frames become bytes of the source format: 48000 of them are 44100 frames at 44100 Hz,
    // or 176400 bytes in 16-bit stereo.
    return int(link_frames * format().samplerate / link_format.samplerate) * format().frame_size();
}

bool spdif_output::select_resampler() {
    if (format().samplerate == link_format.samplerate)
        return true;
    const spdif_values settings = spdif_settings.get();
    return resampler_.select(settings.resampling, link_format.samplerate, spdif_block_sizes[settings.block_size_index]);
}

bool spdif_output::send(std::span<const std::byte> bursts) {
    // Progress restarts the clock, so a long write may take its time, and only a stall of over
    // five seconds fails.
    ULONGLONG last_progress = GetTickCount64();
    while (!bursts.empty()) {
        const int taken = queue_->write(bursts.data(), int(bursts.size()));
        if (taken > 0)
            last_progress = GetTickCount64();
        else if (taken < 0 || GetTickCount64() - last_progress > stall_timeout_ms)
            return false;
        else
            Sleep(1);
        bursts = bursts.subspan(taken);
    }
    return true;
}
