/*
 * Moves sound from a capture pin through the voice effects to two places: a resampler that feeds
 * the listeners, and a render pin for monitoring. A fixed ring of packets circulates: each
 * completed one is processed in order of submission and goes straight back to the pin. The public
 * methods only signal events, and the capture thread acts on them, so the stage buffers need no
 * lock. Opening builds everything before the thread starts, and closing waits for the thread
 * before anything is released.
 */
#include "session/kernel_streaming/kernel_streaming_capture.h"

#include "common/audio/find_resampler.h"
#include "common/core/core.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/voice_effect_chain.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

constexpr int resample_piece_bytes = 2048;
constexpr int delivery_bytes = 8192;

// The plain form is 18 bytes with cbSize 0. The extensible form is 40 bytes, and its cbSize of 22
// counts only what follows the plain part.
std::vector<std::byte> wave_format_bytes(bool extensible) {
    WAVEFORMATEXTENSIBLE format{};
    format.Format.wFormatTag = extensible ? WAVE_FORMAT_EXTENSIBLE : WAVE_FORMAT_PCM;
    format.Format.nChannels = WORD(ks_source_format.channels);
    format.Format.nSamplesPerSec = DWORD(ks_source_format.samplerate);
    format.Format.nBlockAlign = WORD(ks_source_format.frame_size());
    format.Format.nAvgBytesPerSec = DWORD(ks_source_format.bytes_per_second());
    format.Format.wBitsPerSample = WORD(ks_source_format.bits);
    size_t size = sizeof(WAVEFORMATEX);
    if (extensible) {
        format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
        format.Samples.wValidBitsPerSample = WORD(ks_source_format.bits);
        format.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
        format.SubFormat = GUID{STATIC_KSDATAFORMAT_SUBTYPE_PCM};
        size = sizeof format;
    }
    std::vector<std::byte> bytes(size);
    std::memcpy(bytes.data(), &format, size);
    return bytes;
}

void append(std::vector<std::byte>& to, std::span<const std::byte> bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

} // namespace

kernel_streaming_capture::~kernel_streaming_capture() {
    close();
}

bool kernel_streaming_capture::open() {
    if (open_)
        return true;
    closing_ = false;
    auto filter = ks_filter::open_at(system_, ks_category::capture, settings.get(&session_settings::capture_device));
    if (!filter)
        return false;
    // Filter and pin stay in locals until both exist, so an early return closes them and leaves
    // the members untouched.
    auto pin = filter->create_pin(ks_category::capture, wave_format_bytes(false));
    if (!pin)
        return false;
    capture_filter_ = std::move(filter);
    capture_pin_ = std::move(pin);
    for (int index = 0; index < packet_count; ++index) {
        // Auto-reset and unsignalled: one wake of the capture thread uses up one completion.
        capture_events_[index].reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        capture_packets_[index].overlapped.hEvent = capture_events_[index].get();
        prepare_packet(capture_packets_[index], 0);
    }
    for (auto& event : commands_)
        event.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    resampler_ = find_resampler(L"FIR");
    const bool ready = std::ranges::all_of(capture_events_, [](auto& event) { return bool(event); }) &&
                       std::ranges::all_of(commands_, [](auto& event) { return bool(event); });
    // Without the resampler the sound would reach the listeners at the wrong pitch.
    if (!ready || !resampler_ || !open_render_side()) {
        release();
        return false;
    }
    resampler_->configure(mix_format.samplerate, 0, resample_piece_bytes);
    // The list is fixed here, before the thread exists, and emptied only after it has ended, so
    // the thread reads it without a lock. A listener registered later is heard from the next open.
    for (auto listener : components<capture_listener>())
        listeners_.push_back(std::move(listener));
    state_ = state::stopped;
    if (!create()) {
        release();
        return false;
    }
    open_ = true;
    return true;
}

// Also used when open fails halfway, where resetting what was never set does nothing. The capture
// pin goes first, because its packets may still be with the driver and name events that are closed
// further down.
void kernel_streaming_capture::release() {
    capture_pin_.reset();
    for (auto& event : commands_)
        event.reset();
    capture_filter_.reset();
    render_.reset();
    for (auto& event : capture_events_)
        event.reset();
    listeners_.clear();
    resampler_.reset();
}

bool kernel_streaming_capture::open_render_side() {
    auto side = std::make_unique<render_side>();
    side->filter = ks_filter::open_at(system_, ks_category::render, settings.get(&session_settings::capture_device));
    if (!side->filter)
        return false;
    // The extensible format is tried first and the plain one only if the pin refuses it.
    side->pin = side->filter->create_pin(ks_category::render, wave_format_bytes(true));
    if (!side->pin)
        side->pin = side->filter->create_pin(ks_category::render, wave_format_bytes(false));
    if (!side->pin)
        return false;
    for (int index = 0; index < packet_count; ++index) {
        // Manual-reset and signalled at first, so all packets begin as free, and waiting for one
        // does not claim it.
        side->events[index].reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
        if (!side->events[index])
            return false;
        side->packets[index].overlapped.hEvent = side->events[index].get();
        prepare_packet(side->packets[index], ks_packet_bytes);
    }
    if (!side->pin->set_state(KSSTATE_RUN))
        return false;
    render_ = std::move(side);
    return true;
}

void kernel_streaming_capture::signal(command which) {
    SetEvent(commands_[int(which)].get());
}

void kernel_streaming_capture::start() {
    if (!open_)
        return;
    priority(capture_thread_priority());
    signal(command::start);
}

void kernel_streaming_capture::pause() {
    if (!open_)
        return;
    priority(THREAD_PRIORITY_NORMAL);
    signal(command::pause);
}

void kernel_streaming_capture::stop() {
    if (!open_)
        return;
    priority(THREAD_PRIORITY_NORMAL);
    signal(command::stop);
}

void kernel_streaming_capture::close() {
    if (!open_)
        return;
    // The order matters: closing_ is set before the render events wake the thread, so that it sees
    // the flag, and the wait ends before release takes away the pins and events the thread uses. A
    // listener must not call this from its callback, as the thread would wait for itself.
    priority(THREAD_PRIORITY_NORMAL);
    // A capture thread waiting for a free render packet gets one, and writes nothing into it.
    closing_ = true;
    for (auto& event : render_->events)
        SetEvent(event.get());
    signal(command::quit);
    wait();
    release();
    open_ = false;
}

int kernel_streaming_capture::run() {
    // The commands come first, so that a stream of packets never keeps the thread from hearing them.
    std::array<HANDLE, 4 + packet_count> waits{};
    for (int index = 0; index < 4; ++index)
        waits[index] = commands_[index].get();
    for (int index = 0; index < packet_count; ++index)
        waits[4 + index] = capture_events_[index].get();
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(DWORD(waits.size()), waits.data(), FALSE, INFINITE);
        if (woken >= WAIT_OBJECT_0 + waits.size())
            break;
        const int index = int(woken - WAIT_OBJECT_0);
        if (index >= 4) {
            // Stopping the pin can hand packets back. Their events are ignored while stopped, and
            // release_packets puts the packets in order again at the next start or pause.
            if (state_ != state::stopped)
                take_completed(index - 4);
            continue;
        }
        switch (static_cast<command>(index)) {
        case command::start:
            // After a pause the packets are still in circulation, so only the pin's state changes.
            // Releasing them again would enter each one twice.
            if (state_ == state::stopped)
                release_packets();
            capture_pin_->set_state(KSSTATE_RUN);
            state_ = state::running;
            for (auto& listener : listeners_)
                listener->on_capture_start();
            break;
        case command::pause:
            if (state_ == state::stopped)
                release_packets();
            capture_pin_->set_state(KSSTATE_PAUSE);
            state_ = state::paused;
            for (auto& listener : listeners_)
                listener->on_capture_pause();
            break;
        case command::stop:
            capture_pin_->set_state(KSSTATE_STOP);
            state_ = state::stopped;
            for (auto& listener : listeners_)
                listener->on_capture_stop();
            break;
        case command::quit:
            capture_pin_->set_state(KSSTATE_STOP);
            for (auto& listener : listeners_) {
                listener->on_capture_stop();
                listener->on_capture_close();
            }
            resampler_.reset();
            // The object can be opened again, so no sound of this run may be left for the next.
            submitted_.clear();
            voice_ = {};
            resample_ = {};
            delivery_ = {};
            return 0;
        }
    }
    resampler_.reset();
    return 0;
}

// Every packet is taken as if it had come back empty, so that each is submitted in turn.
void kernel_streaming_capture::release_packets() {
    submitted_.clear();
    for (int index = 0; index < packet_count; ++index) {
        completed_[index] = false;
        prepare_packet(capture_packets_[index], 0);
        submitted_.push_back(index);
        SetEvent(capture_events_[index].get());
    }
}

void kernel_streaming_capture::take_completed(int packet) {
    completed_[packet] = true;
    // If 2, 3 and 4 were submitted and 3 completes first, it is only marked. When 2 completes,
    // both are processed, 2 first, and the loop stops at 4.
    while (!submitted_.empty() && completed_[submitted_.front()]) {
        const int next = submitted_.front();
        submitted_.pop_front();
        // Cleared before processing, because process submits the same packet again.
        completed_[next] = false;
        process(next);
    }
}

void kernel_streaming_capture::resubmit(int index) {
    ks_packet& packet = capture_packets_[index];
    prepare_packet(packet, 0);
    submitted_.push_back(index);
    // A failed read signals the event by hand, so the packet comes round again as an empty one and
    // does not drop out of the ring.
    if (!capture_pin_->read(packet))
        SetEvent(packet.event());
}

void kernel_streaming_capture::process(int index) {
    ks_packet& packet = capture_packets_[index];
    // What the driver did not fill, or a packet that was never submitted, counts as silence.
    const size_t used = std::min<size_t>(packet.header.DataUsed, ks_packet_bytes);
    std::fill(packet.buffer.begin() + used, packet.buffer.end(), std::byte{});
    run_voice_effects(packet.buffer, ks_source_format, voice_);
    // Nothing below reads the packet's buffer, so it goes back to the pin before the slower work.
    // This also holds when the effects have not yet yielded a full packet.
    resubmit(index);
    if (voice_.size() < ks_packet_bytes)
        return;

    resample_.insert(resample_.end(), voice_.begin(), voice_.begin() + ks_packet_bytes);
    // Pieces of 400 bytes add up to 2000 after five packets, which is too few, and to 2400 after
    // the sixth, which is converted as a whole.
    if (resample_.size() >= resample_piece_bytes) {
        audio_format out = mix_format;
        int out_bytes = 0;
        const void* converted =
            resampler_->process(resample_.data(), int(resample_.size()), &out_bytes, &ks_source_format, &out);
        if (converted && out_bytes > 0)
            append(delivery_, {static_cast<const std::byte*>(converted), size_t(out_bytes)});
        resample_.clear();
        if (delivery_.size() >= delivery_bytes) {
            // The block is cleared right after the calls, so a listener that needs the sound later
            // has to copy it.
            for (auto& listener : listeners_)
                listener->on_capture_audio(&mix_format, delivery_.data(), int(delivery_.size()));
            delivery_.clear();
        }
    }
    // Monitoring comes after the copy into resample_, because it may overwrite the front of voice_
    // with silence, and before the erase, because it plays that same front.
    monitor();
    voice_.erase(voice_.begin(), voice_.begin() + ks_packet_bytes);
}

void kernel_streaming_capture::monitor() {
    if (!status.ks_monitor)
        std::fill_n(voice_.begin(), ks_packet_bytes, std::byte{});
    std::array<HANDLE, packet_count> free{};
    for (int index = 0; index < packet_count; ++index)
        free[index] = render_->events[index].get();
    // Waits without a limit until the render pin gives a packet back; close ends the wait by
    // signalling all the events.
    const DWORD woken = WaitForMultipleObjects(packet_count, free.data(), FALSE, INFINITE);
    if (woken >= WAIT_OBJECT_0 + packet_count || closing_)
        return;
    ks_packet& packet = render_->packets[woken - WAIT_OBJECT_0];
    std::copy_n(voice_.begin(), ks_packet_bytes, packet.buffer.begin());
    prepare_packet(packet, ks_packet_bytes);
    // Reset before the write: afterwards it could wipe out a completion that had already arrived.
    // If the write fails, the event is set again so that the packet counts as free.
    ResetEvent(packet.event());
    if (!render_->pin->write(packet))
        SetEvent(packet.event());
}
