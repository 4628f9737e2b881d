/*
 * Runs a decoder on its own thread and pushes its blocks into a sink until the track ends, a stop
 * is asked for or the sink fails. start blocks until run has opened the track or given up, then
 * leaves the thread working. Pause and seek are only left as atomic values, which the loop picks
 * up on its next round. stop joins the thread, so neither start nor stop may be called from a
 * listener callback, which runs on that same thread.
 */
#include "track/track_preview_player.h"

#include "common/core/core.h"
#include "contracts/input.h"
#include "contracts/output.h"
#include "contracts/stream.h"

#include <chrono>
#include <vector>

namespace {

constexpr int frames_per_read = 4096;

void breathe() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

preview_output::preview_output() = default;
preview_output::~preview_output() = default;

// The device is made here, on the decoding thread; until then the other methods answer as an
// empty, drained sink. One failure sets failed_ for good.
int preview_output::write(const audio_format& format, const void* data, int bytes) {
    if (!device_)
        device_ = core::create_output(L"DirectSound");
    const int taken = device_ ? device_->write(&format, data, bytes) : -1;
    if (taken < 0)
        failed_ = true;
    return taken;
}

void preview_output::pause(bool paused) {
    if (device_)
        device_->pause(paused);
}

int preview_output::get_latency() {
    return device_ ? device_->get_latency() : 0;
}

bool preview_output::is_drained() {
    return !device_ || device_->is_drained();
}

void preview_output::flush() {
    if (device_)
        device_->flush();
}

track_preview_player::~track_preview_player() {
    stop();
}

bool track_preview_player::start(const list_info& track, decode_sink& sink, preview_listener* listener) {
    stop();
    track_ = track;
    sink_ = &sink;
    listener_ = listener;
    // Both flags are set before the thread exists; set later, they could overwrite what run
    // reports.
    running_ = true;
    started_ = false;
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(start_lock_);
    started_changed_.wait(lock, [this] { return started_; });
    return running_;
}

void track_preview_player::say_started() {
    const std::lock_guard lock(start_lock_);
    started_ = true;
    started_changed_.notify_all();
}

void track_preview_player::stop() {
    running_ = false;
    if (thread_.joinable())
        thread_.join();
}

void track_preview_player::seek(double seconds) {
    // Written before the request, so a reader sees the target at once. In seek_request_, -1 stands
    // for no request.
    position_ = seconds;
    seek_request_ = seconds;
}

void track_preview_player::run() {
    auto source = core::create_stream(track_.path.c_str(), false);
    auto decoder = source ? core::create_input(source.get(), &track_, 0, 0) : nullptr;
    if (decoder) {
        format_info format;
        decoder->get_format(&format);
        duration_ = format.duration;
        std::vector<char> buffer(std::size_t(std::max(format.frame_size(), 1)) * frames_per_read);
        say_started();
        if (listener_)
            listener_->on_preview_start();

        // Without a listener the loop does not sleep, so a sink such as a detector is fed as fast
        // as decoding goes.
        const auto wait = [&] {
            if (listener_)
                breathe();
        };
        auto bytes_per_second = [&] { return double(std::max(format.bytes_per_second(), 1)); };
        double decoded = 0;
        bool ended = false, paused_sink = false;
        while (running_) {
            // Handled before the pause check, so a seek also takes effect while paused.
            if (double request = seek_request_.exchange(-1); request != -1) {
                decoder->seek(request);
                decoded = request;
                ended = false;
                sink_->flush();
                position_ = decoded - sink_->get_latency() / bytes_per_second();
            }
            if (paused_ != paused_sink)
                sink_->pause(paused_sink = paused_);
            if (paused_) {
                wait();
                continue;
            }
            int got = ended ? 0 : decoder->read(buffer.data(), int(buffer.size()));
            if (got < 0) {
                ended = true;
                got = 0;
            }
            decoded += got / bytes_per_second();
            // The bytes just read go out under the format fetched before the read; a changed
            // format counts from the next block.
            const audio_format block = format;
            decoder->get_format(&format);
            // A sink may take part of a block. A stop or a new seek drops the rest.
            for (int written = 0; written < got && running_ && seek_request_ == -1;) {
                int taken = sink_->write(block, buffer.data() + written, got - written);
                if (taken < 0)
                    break;
                written += taken;
                if (written < got)
                    wait();
            }
            if (sink_->has_failed())
                break;
            // Decoded time less what is not yet heard: 10 s decoded with 88200 bytes waiting at
            // 176400 bytes per second gives 9.5. A pending seek keeps its target.
            if (seek_request_ == -1)
                position_ = decoded - sink_->get_latency() / bytes_per_second();
            // After the last read the loop goes on with empty blocks until the sink has played
            // out.
            if (ended && sink_->is_drained()) {
                position_ = decoded;
                break;
            }
            wait();
        }
    }
    // The decoder reads from the source, so it goes first.
    decoder.reset();
    source.reset();
    running_ = false;
    // Wakes a start whose track could not be opened, after running_ has become false, so that
    // start returns false. After a normal run it changes nothing.
    say_started();
    if (listener_)
        listener_->on_preview_end();
}
