// The headphone page of the main window: three sliders, and six speakers that the user drags round the listener. The
// effect itself is optional. UI thread only.
#pragma once

#include "common/ui/drag_static.h"
#include "contracts/headphone.h"
#include "ui/main_window/main_settings.h"
#include "ui/main_window/main_skin.h"

class headphone_panel : private headphone_listener {
public:
    explicit headphone_panel(main_skin& skin) : skin_(skin) {}

    void connect();
    // Once for each skin: the tips of the sliders say what they hold.
    void label_sliders();
    void redraw();
    void leave_skin();
    // Reads the page, if it is shown, into the settings, and hands those to the effect.
    void apply_params();
    // After the user moved a slider or a speaker.
    void on_user_change();
    // Whether the pointer is over the ground on which the speakers move, while the page is shown.
    bool covers_pointer() const;
    void on_listener_pressed();

    void toggle();
    void reset();

private:
    void on_enabled(bool enabled) override;
    bool is_shown() const { return skin_.control_rect(main_control::room_size).has_value(); }
    void read_page();
    HWND icon_window(int speaker) const;
    RECT place_of(int speaker) const;
    speaker_position position_of(int speaker, double room) const;

    main_skin& skin_;
    std::array<drag_static, headphone_settings::speaker_count> icons_;
};
