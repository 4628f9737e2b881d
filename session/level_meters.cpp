#include "session/level_meters.h"

#include "common/core/core.h"
#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "session/capture/capture_listener.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void post(UINT message, WPARAM wparam = 0) {
    if (const HWND window = meter_window)
        PostMessageW(window, message, wparam, 0);
}

class meter_callback final : public static_component<play_callback> {
public:
    play_manager* get_player() override { return core::get_player(true); }
    void on_track_start(const playback_thread* session, const list_info&, bool) override { current_ = session; }
    void on_track_stop(const playback_thread* session, const list_info&, stop_reason) override {
        if (session == current_.exchange(nullptr))
            post(music_stopped_message);
    }
    void on_visual(const playback_thread* session, const audio_format& format, const void* data, int bytes) override {
        if (session != current_ || !meter_window || bytes <= 0)
            return;
        if (auto* main = core::get_player(true); !main || !main->is_playing())
            return;
        {
            std::lock_guard hold(last_music.lock);
            last_music.format = format;
            last_music.bytes.assign(static_cast<const std::byte*>(data), static_cast<const std::byte*>(data) + bytes);
        }
        post(music_data_message);
    }

private:
    std::atomic<const playback_thread*> current_ = nullptr;
};

class meter_listener final : public static_component<capture_listener> {
public:
    void on_capture_start() override { throttle_ms_ = 0; }
    void on_capture_audio(const audio_format* format, const void* data, int bytes) override {
        if (meter_window && throttle_ms_ == 0) {
            int peak = 0;
            const auto* samples = static_cast<const std::int16_t*>(data);
            for (int index = 0; index < bytes / 2; ++index)
                peak = std::max(peak, std::abs(int(samples[index])));
            post(voice_peak_message, peak);
        }
        const int per_second = format->bytes_per_second();
        throttle_ms_ += per_second > 0 ? static_cast<int>(bytes * 1000LL / per_second) : 100;
        if (throttle_ms_ > 99)
            throttle_ms_ = 0;
    }
    void on_capture_stop() override { post(capture_stopped_message); }

private:
    int throttle_ms_ = 0;
};

static_component_registrar<meter_callback> callback_record;
static_component_registrar<meter_listener> listener_record;

} // namespace

double peak_of(const audio_format& format, const std::vector<std::byte>& bytes) {
    double peak = 0;
    const std::size_t size = bytes.size();
    if (format.bits == 16) {
        for (std::size_t at = 0; at + 2 <= size; at += 2) {
            std::int16_t sample;
            std::memcpy(&sample, bytes.data() + at, 2);
            peak = std::max(peak, std::abs(double(sample)));
        }
    } else if (format.bits == 24) {
        for (std::size_t at = 0; at + 3 <= size; at += 3) {
            const int sample = (int(bytes[at + 2]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at]) << 8) >> 8;
            peak = std::max(peak, std::abs(sample * 0.003906131256357581));
        }
    } else if (format.bits == 32 && format.type != audio_format::ieee_float) {
        for (std::size_t at = 0; at + 4 <= size; at += 4) {
            std::int32_t sample;
            std::memcpy(&sample, bytes.data() + at, 4);
            peak = std::max(peak, std::abs(sample * 0.000015258323408317903));
        }
    } else {
        for (std::size_t at = 0; at + 4 <= size; at += 4) {
            float sample;
            std::memcpy(&sample, bytes.data() + at, 4);
            peak = std::max(peak, std::abs(sample * 32767.0));
        }
    }
    return peak;
}

level_reading read_level(double peak) {
    if (peak < 0.05)
        return {-100, true, 0};
    const double decibels = std::log(peak / 32767) * 8.685889638042576522;
    const int bar = decibels + 100 >= 65 ? static_cast<int>((decibels + 100 - 65) * 100 / 35) : 0;
    return {static_cast<int>(decibels), false, std::clamp(bar, 0, 100)};
}
