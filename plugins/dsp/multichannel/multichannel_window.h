// The processor's settings window. Every change reaches the engine at once, and the settings file when the window
// closes. UI thread only, but for `report_stop`.
#pragma once

#include "common/core/timer.h"
#include "common/ui/dialog.h"
#include "plugins/dsp/multichannel/multichannel_panels.h"
#include "plugins/dsp/multichannel/user_choices.h"

#include <atomic>
#include <span>

class multichannel_window : public dialog, private timer {
public:
    static multichannel_window& instance();

    // Also switches the processor on. A window that is open stays as it is.
    void open();
    void destroy();
    // Playback has stopped.
    void report_stop();

    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    // What the six sliders of the detail panel set, in the order of their menu.
    enum class slider_mode { delays, output_gains };

    void on_create();
    void on_destroy();
    void on_command(unsigned id);
    void on_slider(unsigned id);
    void on_timer() override;

    void build_skin();
    void show_choices();
    void show_input(const wchar_t* layout, const wchar_t* resolution, const channel_mixer::per_speaker& levels);
    void restore_position();
    user_choices::per_speaker& speaker_positions();

    void apply_choices();
    void reset();
    void toggle_drc();
    void choose_layout();
    void choose_resolution();
    void choose_mode();
    // Drops a menu from the button. Yields nothing when it is dismissed, or the window has gone meanwhile.
    std::optional<int> choose(unsigned button, std::span<const wchar_t* const> names, int current);

    std::unique_ptr<skin> skin_;
    user_choices choices_;
    slider_mode mode_ = slider_mode::output_gains;
    bool details_shown_ = false;
    std::atomic<HWND> reported_to_ = nullptr;
};
