/*
 * Loads an ASIO driver, gives it double buffers and feeds them from a ring. Pushing fills the ring
 * and starts the driver, whose own thread empties it through switch_buffers, with lock_ guarding
 * what both sides touch. Opening settles driver, sample rate, converters and buffers in that
 * order, and closes again when a step fails. A driver's wish to be reset is just noted in the
 * callback, and the next push carries it out by reopening.
 */
#include "plugins/output/asio/asio_device.h"

#include "plugins/output/asio/asio_driver_list.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::chrono::seconds stall_timeout(3);
// At most 260 half buffers of this size make a ring of 34078720 frames, which still fits an int.
constexpr int largest_half_buffer = 1 << 17; // frames

bool fail(const char* reason) {
    std::printf("%s\n", reason);
    return false;
}

// Gives a multiple of 4, from 4 at 0 ms to 260 at 2000 ms; 500 ms give (16 + 1) * 4 = 68. The real
// duration depends on the driver's buffer size: 68 halves of 512 frames last about 725 ms at 48000
// Hz.
int half_buffers_for(int buffer_ms) {
    constexpr int longest_ms = 2000;
    return (std::clamp(buffer_ms, 0, longest_ms) * 64 / longest_ms + 1) * 4;
}

} // namespace

// Each callback loads listening_ once into a local, so that the test and the call see the same
// pointer even if close clears it in between.
asio_callbacks asio_device::callbacks_ = {
    .buffer_switch =
        [](int32_t half, int32_t) {
            if (asio_device* device = listening_)
                device->switch_buffers(half & 1);
        },
    .sample_rate_changed = [](double) {},
    .message =
        [](asio_message message, int32_t value, void*, double*) {
            asio_device* device = listening_;
            return device ? device->answer(message, value) : 0;
        },
    .timed_buffer_switch = [](void*, int32_t, int32_t) -> void* { return nullptr; },
};

bool asio_device::open(const audio_format& format, int driver_index, int buffer_ms) {
    std::printf("open : %d Hz, %s, %d bits, %d channel%s\n", format.samplerate,
                format.type == audio_format::ieee_float ? "IEEE FLOAT" : "LINEAR PCM", format.bits, format.channels,
                format.channels == 1 ? "" : "s");
    close();
    format_ = format;
    driver_index_ = driver_index;
    buffer_ms_ = buffer_ms;
    if (!set_up())
        close();
    // Cleared after the set-up, so that a request raised by the driver during it does not cause
    // another reopening at the next push.
    reset_request_ = false;
    return bool(driver_);
}

void asio_device::close() {
    if (!driver_)
        return;
    stop();
    // Taking the buffer list out under the lock makes a late switch_buffers return at its empty
    // test. The driver is then told to dispose of the buffers with the lock released, and is
    // itself released last.
    std::vector<asio_buffer_info> buffers;
    {
        auto_sync guard(lock_);
        buffers.swap(buffer_infos_);
        ring_ = {};
        last_switch_time_.reset();
    }
    if (!buffers.empty())
        driver_->dispose_buffers();
    listening_ = nullptr;
    driver_.reset();
    pause_time_.reset();
}

bool asio_device::push(std::span<const std::byte> frames) {
    while (!frames.empty()) {
        // Must come before the test of driver_, because get_free_bytes may reopen the device and
        // leave it without a driver.
        const size_t bytes = std::min<size_t>(get_free_bytes(), frames.size());
        if (!driver_ || is_stalled())
            return false;
        if (bytes > 0) {
            auto_sync guard(lock_);
            ring_.push(frames.data(), int(bytes) / format_.frame_size());
        }
        // Audio goes into the ring before the start, so the first callback already finds some.
        if (!start_if_stopped())
            return false;
        frames = frames.subspan(bytes);
        if (!frames.empty())
            Sleep(1);
    }
    return true;
}

// Pausing a device that is not running records no time, and resuming it then starts nothing; the
// next push does.
void asio_device::set_paused(bool paused) {
    if (paused && running_) {
        stop();
        pause_time_ = clock::now();
    } else if (!paused && pause_time_) {
        pause_time_.reset();
        if (!start_if_stopped())
            reset_ring(); // it would never drain
    }
}

void asio_device::reset_ring() {
    auto_sync guard(lock_);
    ring_.clear();
}

void asio_device::rewrite(std::span<const std::byte> frames) {
    auto_sync guard(lock_);
    ring_.rewrite(frames.data(), int(frames.size()) / format_.frame_size());
}

// Adds to the ring what the driver has taken but not yet played. With a latency of 1024 frames at
// 48000 Hz, 10 ms after the last switch 1024 - 480 = 544 frames remain. During a pause the time of
// pausing stands in for now, so the figure holds still.
int asio_device::get_queued_bytes() const {
    auto_sync guard(lock_);
    int frames = ring_.queued();
    if (last_switch_time_) {
        const std::chrono::duration<double> elapsed = pause_time_.value_or(clock::now()) - *last_switch_time_;
        frames += int(std::max(latency_frames_ - elapsed.count() * format_.samplerate, 0.0));
    }
    return frames * format_.frame_size();
}

// A paused device is not running, so it never counts as stalled.
bool asio_device::is_stalled() const {
    auto_sync guard(lock_);
    return running_ && clock::now() - last_sign_of_life_ > stall_timeout;
}

bool asio_device::set_up() {
    if (!load_driver())
        return fail("failed in initialization of ASIO driver.");
    if (!set_sample_rate())
        return fail("unsupported sample rate.");
    if (!is_convertible(format_))
        return fail("unsupported output data format.");
    if (format_.channels > output_channels_)
        return fail("too many channels.");
    // Unsupported channels are left out of the result, so a shorter list than the format's
    // channels means that at least one cannot be served.
    const std::vector<sample_converter> converters = choose_converters();
    if (std::ssize(converters) != format_.channels)
        return fail("unsupported ASIO device type.");
    return create_buffers(converters) || fail("failed in creation of ASIO buffers.");
}

bool asio_device::load_driver() {
    const std::vector<asio_driver_entry> drivers = asio_driver_list();
    if (driver_index_ < 0 || driver_index_ >= std::ssize(drivers))
        return false;
    const CLSID& id = drivers[driver_index_].clsid;
    int32_t input_channels = 0;
    if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, id, driver_.put_void())) ||
        !driver_->init(GetDesktopWindow()) || driver_->get_channels(&input_channels, &output_channels_) != asio_ok)
        return false;

    // The answer tells whether the driver wants to hear when a half is filled; switch_buffers acts
    // on it after each switch.
    post_output_ = driver_->output_ready() == asio_ok;
    asio_input_monitor monitoring_off{.input = -1, .output = 0, .gain = 0x20000000, .enabled = 0, .pan = 0x3FFFFFFF};
    // The result is ignored, so a driver that does not know this selector still loads.
    driver_->future(asio_input_monitor::selector, &monitoring_off);
    return true;
}

// A driver that follows an outside clock may refuse to set even the rate that it has.
bool asio_device::set_sample_rate() {
    const double wanted = format_.samplerate;
    double present = 0;
    return driver_->can_sample_rate(wanted) == asio_ok &&
           (driver_->set_sample_rate(wanted) == asio_ok ||
            (driver_->get_sample_rate(&present) == asio_ok && present == wanted));
}

// Leaves out the channels whose sample type is not supported.
std::vector<sample_converter> asio_device::choose_converters() {
    std::vector<sample_converter> converters;
    for (int channel = 0; channel < format_.channels; ++channel) {
        // is_input stays 0, which asks about an output channel. A failed query becomes type -1.
        asio_channel_info info{.channel = channel};
        const int type = driver_->get_channel_info(&info) == asio_ok ? info.sample_type : -1;
        std::printf("ASIO device type [channel %d] : %s\n", channel, asio_sample_type_name(type));
        if (const auto converter = sample_converter::create(format_, type))
            converters.push_back(*converter);
    }
    return converters;
}

// The preferred size is asked for only now, since it may depend on the sample rate.
bool asio_device::create_buffers(const std::vector<sample_converter>& converters) {
    // Each answer has a place of its own, because a driver may read back what it has written.
    int32_t least = 0, most = 0, granularity = 0;
    if (driver_->get_buffer_size(&least, &most, &preferred_size_, &granularity) != asio_ok || preferred_size_ <= 0 ||
        preferred_size_ > largest_half_buffer)
        return false;

    std::vector<asio_buffer_info> buffers;
    for (int channel = 0; channel < format_.channels; ++channel)
        buffers.push_back({.channel = channel});
    // Set before the call, since the driver may send messages while it creates the buffers. If
    // creation fails, close clears it.
    listening_ = this;
    if (driver_->create_buffers(buffers.data(), format_.channels, preferred_size_, &callbacks_) != asio_ok)
        return false;
    int32_t input_latency = 0, output_latency = 0;
    driver_->get_latencies(&input_latency, &output_latency);
    latency_frames_ = 2 * output_latency;

    auto_sync guard(lock_);
    // Until the list is filled here, switch_buffers returns early, so it never pops from a ring
    // that is not ready.
    buffer_infos_ = std::move(buffers);
    ring_ = asio_ring(format_, converters, half_buffers_for(buffer_ms_) * preferred_size_);
    ring_.silence(buffer_infos_, preferred_size_);
    return true;
}

// Also serves the driver's wish to be loaded anew, which leaves the device closed when it fails.
int asio_device::get_free_bytes() {
    // Reopening drops what the ring held and leaves the driver stopped; push then starts it again.
    if (reset_request_)
        open(format_, driver_index_, buffer_ms_);
    auto_sync guard(lock_);
    return ring_.free_frames() * format_.frame_size();
}

bool asio_device::start_if_stopped() {
    if (running_)
        return true;
    {
        // Stamped before the start, because the callback may come at once on another thread. A
        // fresh stamp gives the driver the full timeout, and without a switch time no latency is
        // counted until audio has been taken.
        auto_sync guard(lock_);
        last_switch_time_.reset();
        last_sign_of_life_ = clock::now();
    }
    running_ = driver_->start() == asio_ok;
    return running_;
}

void asio_device::stop() {
    // The exchange makes a second stop do nothing.
    if (!std::exchange(running_, false))
        return;
    driver_->stop();
    auto_sync guard(lock_);
    // Clears the halves once the driver has stopped, so that the next start does not play old
    // audio.
    ring_.silence(buffer_infos_, preferred_size_);
}

void asio_device::switch_buffers(int half) {
    {
        auto_sync guard(lock_);
        if (buffer_infos_.empty())
            return;
        last_sign_of_life_ = clock::now();
        // Only a switch that took audio moves this time, so once the ring runs dry the counted
        // latency falls to zero and the device counts as drained.
        if (ring_.pop(buffer_infos_, half, preferred_size_) > 0)
            last_switch_time_ = last_sign_of_life_;
    }
    if (post_output_)
        driver_->output_ready();
}

// Runs inside a call from the driver. Reopening here would release the driver under its own feet,
// so the three change messages only set a flag. Asked what is supported, it says yes to the
// selectors 2 to 9.
int32_t asio_device::answer(asio_message message, int32_t value) {
    using enum asio_message;
    switch (message) {
    case is_supported:
        return value >= int32_t(engine_version) && value <= int32_t(machine_control);
    case engine_version:
        return 2;
    case reset_request:
    case buffer_size_change:
    case latencies_changed:
        reset_request_ = true;
        return 1;
    case machine_control:
        return 1;
    default:
        return 0;
    }
}
