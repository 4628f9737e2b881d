// The version check as the user meets it. The site is the setting "update_site", which is empty unless someone sets it.
// UI thread only.
#pragma once

#include <functional>

#include <windows.h>

#include "contracts/app_lifecycle.h"

bool checks_version_at_start();
void set_checks_version_at_start(bool checks);

// Tells the outcome, whatever it is, and offers a newer program for download.
// `answered` runs once the site has answered or failed, before the box that tells of it.
void check_version_now(HWND owner, const std::function<void()>& answered = {});

// Checks in the background, and speaks only of a newer program.
class start_up_version_check : public static_component<app_lifecycle> {
public:
    void on_start() override;
    void on_quit() override;
};
