#pragma once

#include "tests/ui/dialogs/dialog_support.h"
#include "ui/app_settings.h"
#include "ui/options/resource.h"

// The program, with its options dialog open.
class open_options {
public:
    // Selects a label, and returns the page that it shows, or null.
    HWND show(std::wstring_view label) const;
    HWND page() const;
    void save() const { press(dialog, IDC_OPTIONS_SAVE); }
    void reset() const { press(dialog, IDC_OPTIONS_RESET); }

    running_window program;
    HWND dialog = open_dialog(menu_command::options, L"환경 설정");
};

// The dialog among a window's children.
HWND page_in(HWND window);
