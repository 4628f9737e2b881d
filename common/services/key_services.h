// Brings the menus, the key bindings and the global hotkeys to life once the main window exists, and ends them with it.
#pragma once

#include "contracts/app_lifecycle.h"

class key_services : public static_component<app_lifecycle> {
public:
    void on_start() override;
    void on_main_window_destroy() override;
    void on_quit() override;
};
