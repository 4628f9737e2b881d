// The five buttons that stand in for a menu bar, and the main window's other popups. UI thread only.
#pragma once

#include "contracts/menu_group.h"
#include "ui/main_window/main_skin.h"

class menu_buttons {
public:
    explicit menu_buttons(main_skin& skin) : skin_(skin) {}

    // Returns when the popup has closed and its command has run.
    void open(unsigned button);
    void on_left_button_down(POINT screen_point);
    // Every 100 ms: an open popup follows the mouse along the buttons.
    void tick();

private:
    std::optional<unsigned> button_at(POINT screen_point) const;
    void drop_closing_click(unsigned button) const;

    main_skin& skin_;
    std::optional<unsigned> open_button_;
    std::optional<unsigned> next_button_;
    POINT last_cursor_{};
};

void track_main_popup(HWND owner, POINT screen_point);

// The items of one menu group, as a popup at a button.
struct group_popup {
    menu_position position;
    const wchar_t* group;
    // Shows this submenu of the group's submenu.
    const wchar_t* part = nullptr;
    unsigned button;
    bool opens_upward;
};

// False when the group has nothing to show.
bool track_group_popup(const main_skin& skin, const group_popup& popup);
