// How the host and the other libraries reach the main window.
#pragma once

#include "contracts/main_window.h"
#include "ui/main_window/main_dialog.h"

class main_window_component : public static_component<main_window> {
public:
    HINSTANCE get_instance() override;
    HWND create(HWND) override;
    HWND get_hwnd() override { return dialog_.hwnd; }
    HWND get_playlist_hwnd() override { return dialog_.list.hwnd; }
    HWND get_mini_player_hwnd() override;

private:
    main_dialog dialog_;
};
