// The main player's equalizer. One lock covers the values and each whole block; the listeners belong to the UI thread.
#pragma once

#include "common/core/critsec.h"
#include "contracts/app_lifecycle.h"
#include "contracts/equalizer.h"
#include "contracts/play_callback.h"
#include "shared/equalizer/filter_bank.h"

#include <atomic>

using equalizer_values = std::array<double, equalizer_value_count>;

class equalizer10 final : public static_component<equalizer> {
public:
    static equalizer10& instance();

    void add_listener(eq_listener* listener) override;
    void set_enabled(bool enabled) override { enabled_ = enabled; }
    bool is_enabled() override { return enabled_; }
    void set_bands(const double* values) override;
    void get_bands(const double** values) override { *values = values_.data(); }
    void process(void* data, int bytes, const audio_format* format) override;

    // For the UI thread, which alone changes them.
    const equalizer_values& values() const { return values_; }
    // Both tell the listeners.
    void toggle();
    void apply_preset(const double* values);

    void clear_history();

private:
    equalizer10();

    critsec lock_;
    std::atomic<bool> enabled_ = false;
    equalizer_values values_{};
    filter_bank bank_;
    std::vector<eq_listener*> listeners_;
};

// Keeps the end of one session from ringing into the next.
class equalizer_callback : public static_component<play_callback> {
public:
    play_manager* get_player() override;
    void on_track_start(const playback_thread*, const list_info&, bool track_changed) override;
};

// Carries the switch and the values from one run to the next.
class equalizer_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override;
    void on_quit() override;
};
