// The main window's current skin, and the ways in which the window's state is put into it. Whatever the skin lacks is
// skipped, so the same calls serve the full window, the small one and none at all. UI thread only.
#pragma once

#include "common/ui/skin/skin.h"
#include "contracts/skin_ids.h"
#include "contracts/skin_provider.h"

#include <functional>
#include <optional>
#include <string>

class main_skin {
public:
    // False when there is no skin provider.
    bool open(HWND window);
    void close();
    void build(bool small_mode, bool panel_shown, bool headphone_page);
    void release();

    HWND window() const { return window_; }
    skin* get() const { return skin_; }
    skin_provider& provider() const { return *provider_; }
    bool is_small() const { return skin_ && small_; }
    dib* element(int id) const;
    RECT rect(int id) const;
    const skin_static* area(unsigned id) const;
    // In screen coordinates.
    std::optional<RECT> control_rect(unsigned id) const;

    // Of buttons that share a place, shows the chosen one only.
    void show_one_of(unsigned first, unsigned last, unsigned chosen);
    void set_check(unsigned id, bool checked);
    void set_enable(unsigned id, bool enabled);

    // A slider's value grows to the right or upwards, whereas the position of an upright one grows downwards.
    void set_range(unsigned id, int minimum, int maximum);
    // Minimum and maximum; both 0 without the slider.
    std::pair<int, int> range(unsigned id) const;
    void set_value(unsigned id, int value);
    // What the slider's value means, for its tooltip; the label takes the value as set_value does.
    void set_value_label(unsigned id, std::function<std::wstring(int value)> label);
    int value(unsigned id) const;
    // The value that the latest scroll message stands for.
    int reported_value(unsigned id) const;
    bool is_dragged(unsigned id) const;

    void erase(unsigned area_id);
    void draw_element(unsigned area_id, int element_id);
    // Right-aligned, in the small digits.
    void draw_number(unsigned area_id, int number);
    // Into the skin's picture of the window, where what is in the colour key stays as it was.
    void draw(const dib& picture, POINT corner);
    // For a picture that covers its whole place, such as a frame drawn on a copy of the skin's own background. It is
    // shown at once, without waiting for a paint message.
    void draw_opaque(const dib& picture, POINT corner);

private:
    const skin_scroll* slider(unsigned id) const { return skin_ ? skin_->get_slider(id) : nullptr; }

    HWND window_ = nullptr;
    component_ptr<skin_provider> provider_;
    skin* skin_ = nullptr;
    bool small_ = false;
};
