#include "session/capture/wave_capture.h"

#include "common/core/core.h"
#include "session/messages.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/voice_effect_chain.h"

#include <mmsystem.h>

wave_capture::~wave_capture() {
    close();
}

void wave_capture::post(UINT message) {
    while (!queue_ready_ && !wait(0))
        Sleep(1);
    PostThreadMessageW(id(), message, 0, 0);
}

bool wave_capture::open() {
    if (open_)
        return device_ != nullptr;
    listeners_.clear();
    for (auto listener : components<capture_listener>())
        listeners_.push_back(std::move(listener));
    if (!create())
        return false;
    open_ = true;
    while (!queue_ready_)
        Sleep(1);
    WAVEFORMATEX format{.wFormatTag = WAVE_FORMAT_PCM,
                        .nChannels = 2,
                        .nSamplesPerSec = 44100,
                        .nAvgBytesPerSec = 176400,
                        .nBlockAlign = 4,
                        .wBitsPerSample = 16};
    HWAVEIN device = nullptr;
    if (waveInOpen(&device, static_cast<UINT>(settings.get(&session_settings::capture_device)), &format, id(), 0,
                   CALLBACK_THREAD) != MMSYSERR_NOERROR ||
        !device)
        return false;
    device_ = device;
    return true;
}

void wave_capture::start() {
    if (!open_)
        return;
    priority(capture_thread_priority());
    post(msg_capture_start);
}

void wave_capture::pause() {
    if (!open_)
        return;
    priority(THREAD_PRIORITY_NORMAL);
    post(msg_capture_pause);
}

void wave_capture::stop() {
    if (!open_)
        return;
    priority(THREAD_PRIORITY_NORMAL);
    post(msg_capture_stop);
}

void wave_capture::close() {
    if (!open_)
        return;
    priority(THREAD_PRIORITY_NORMAL);
    post(msg_capture_quit);
    wait();
    open_ = false;
}

void wave_capture::deliver(const WAVEHDR& header) {
    if (!paused_ && header.dwBytesRecorded > 0) {
        run_voice_effects({reinterpret_cast<std::byte*>(header.lpData), header.dwBytesRecorded}, mix_format, pending_);
        if (pending_.size() >= buffer_bytes) {
            for (auto& listener : listeners_)
                listener->on_capture_audio(&mix_format, pending_.data(), buffer_bytes);
            pending_.erase(pending_.begin(), pending_.begin() + buffer_bytes);
        }
    }
    if (device_running_)
        waveInAddBuffer(device_, const_cast<WAVEHDR*>(&header), sizeof(WAVEHDR));
}

void wave_capture::start_device() {
    if (!device_ || device_running_)
        return;
    for (int index = 0; index < buffer_count; ++index) {
        headers_[index] = WAVEHDR{.lpData = buffers_[index].data(), .dwBufferLength = buffer_bytes};
        waveInPrepareHeader(device_, &headers_[index], sizeof(WAVEHDR));
        waveInAddBuffer(device_, &headers_[index], sizeof(WAVEHDR));
    }
    device_running_ = true;
    waveInStart(device_);
}

void wave_capture::stop_device() {
    if (!device_ || !device_running_)
        return;
    device_running_ = false;
    waveInReset(device_);
    waveInStop(device_);
    for (auto& header : headers_)
        if (header.dwFlags & WHDR_PREPARED)
            waveInUnprepareHeader(device_, &header, sizeof(WAVEHDR));
    pending_.clear();
}

int wave_capture::run() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    queue_ready_ = true;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        switch (message.message) {
        case MM_WIM_DATA:
            deliver(*reinterpret_cast<const WAVEHDR*>(message.lParam));
            break;
        case msg_capture_start:
            if (!paused_)
                start_device();
            paused_ = false;
            for (auto& listener : listeners_)
                listener->on_capture_start();
            break;
        case msg_capture_pause:
            paused_ = true;
            for (auto& listener : listeners_)
                listener->on_capture_pause();
            break;
        case msg_capture_stop:
            stop_device();
            paused_ = false;
            for (auto& listener : listeners_)
                listener->on_capture_stop();
            break;
        case msg_capture_quit:
            stop_device();
            for (auto& listener : listeners_) {
                listener->on_capture_stop();
                listener->on_capture_close();
            }
            if (device_)
                waveInClose(device_);
            device_ = nullptr;
            pending_.clear();
            queue_ready_ = false;
            return 0;
        }
    }
    return 0;
}
