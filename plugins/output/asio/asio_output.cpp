/*
 * Brings written audio to the device's rate, collects it in pending_ and sends whole frames to an
 * asio_device run by a worker. Whatever changes the device goes through send, while the queries
 * for queued bytes and stalls read it directly. The lambdas refer to locals of the caller, so they
 * rely on send returning after they have run.
 */
#include "plugins/output/asio/asio_output.h"

#include "shared/output/sample_level.h"

namespace {

constexpr int resampler_block_bytes = 16384;

} // namespace

asio_output::asio_output() : device_output(asio_name, asio_name) {}

bool asio_output::open() {
    auto_sync guard(output_lock);
    const asio_values settings = asio_settings.get();
    // With the same device rate the running device is kept and just the resampler is chosen again.
    if (worker_ && device_rate_ == device_rate_for(settings))
        return select_resampler(settings);

    close();
    device_rate_ = device_rate_for(settings);
    audio_format device_format = format();
    device_format.samplerate = device_rate_;
    bool opened = false;
    // The resampler comes first, so that no worker starts when it cannot be had. In either case
    // opened stays false and close tidies up.
    if (select_resampler(settings))
        worker_ = asio_worker::start(asio_priorities[settings.priority_index]);
    if (worker_)
        worker_->send(
            [&](asio_device& device) { opened = device.open(device_format, settings.driver, settings.buffer_ms); });
    if (!opened)
        close();
    return opened;
}

int asio_output::write(const audio_format* format, const void* data, int bytes) {
    auto_sync guard(output_lock);
    if (!open_for(*format))
        return -1;
    const std::span<const std::byte> converted = resampler_.process(*format, data, bytes);
    pending_.insert(pending_.end(), converted.begin(), converted.end());
    // During a pause nothing is pushed; the audio waits in pending_ for the first write after it.
    // The result counts source bytes, whatever size resampling made of them.
    if (paused_ || push_pending())
        return bytes;
    close();
    return -1;
}

void asio_output::flush() {
    auto_sync guard(output_lock);
    if (!worker_)
        return;
    pending_.clear();
    worker_->send(&asio_device::reset_ring);
    resampler_.reset();
}

void asio_output::pause(bool paused) {
    auto_sync guard(output_lock);
    if (!worker_)
        return;
    paused_ = paused;
    worker_->send([=](asio_device& device) { device.set_paused(paused); });
}

bool asio_output::is_drained() {
    auto_sync guard(output_lock);
    // A stalled driver counts as drained, or a caller waiting for the end would wait forever.
    return !worker_ || worker_->device().get_queued_bytes() == 0 || worker_->device().is_stalled();
}

void asio_output::close() {
    auto_sync guard(output_lock);
    worker_.reset();
    resampler_.release();
    pending_.clear();
    paused_ = false;
}

int asio_output::get_latency() {
    auto_sync guard(output_lock);
    if (!worker_)
        return 0;
    // Counts frames at the device's rate, then turns them into source bytes: 4800 frames at 96000
    // Hz are 2400 at 48000 Hz, or 9600 bytes with 4-byte frames. The frame size is the same on
    // both sides, since only the rate differs.
    const int64_t device_frames = (pending_.size() + worker_->device().get_queued_bytes()) / format().frame_size();
    return int(device_frames * format().samplerate / device_rate_) * format().frame_size();
}

void asio_output::rewrite(const void* data, int bytes) {
    auto_sync guard(output_lock);
    if (!worker_ || resampling_ || bytes <= 0)
        return;
    // Both end where the last write ended: the newest bytes are the pending ones, and the ring's frames come before.
    std::span newest(static_cast<const std::byte*>(data), size_t(bytes));
    // With 400 bytes pending and 1000 given, the last 400 replace the pending ones and the first
    // 600 go to the ring.
    const size_t in_pending = std::min(pending_.size(), newest.size());
    std::ranges::copy(newest.last(in_pending), pending_.end() - std::ptrdiff_t(in_pending));
    newest = newest.first(newest.size() - in_pending);
    newest = newest.last(newest.size() - newest.size() % format().frame_size());
    if (newest.empty())
        return;
    levelled_.resize(newest.size());
    // The ring holds audio with the volume already applied, so its replacement needs it here. The
    // pending part was copied plain, because push_pending applies the volume later.
    copy_at_volume(format(), audible_volume(), newest, levelled_.data());
    worker_->send([&](asio_device& device) { device.rewrite(levelled_); });
}

int asio_output::device_rate_for(const asio_values& settings) const {
    return settings.resample ? asio_rates[settings.rate_index] : format().samplerate;
}

bool asio_output::select_resampler(const asio_values& settings) {
    resampling_ = settings.resample;
    if (settings.resample)
        return resampler_.select(settings.resampling, device_rate_, resampler_block_bytes);
    resampler_.release();
    return true;
}

bool asio_output::push_pending() {
    // An incomplete frame stays behind for the next write: of 1002 bytes with 4-byte frames, 1000
    // go and 2 remain.
    const std::span frames(pending_.data(), pending_.size() - pending_.size() % format().frame_size());
    copy_at_volume(format(), audible_volume(), frames, frames.data());
    bool pushed = false;
    worker_->send([&](asio_device& device) { pushed = device.push(frames); });
    // Erased even when the push failed, so the volume, applied in place above, never reaches the
    // same bytes twice.
    pending_.erase(pending_.begin(), pending_.begin() + frames.size());
    return pushed;
}
