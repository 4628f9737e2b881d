// Menu groups, actions and a main window of the test's own, and a record of what ran.
//
//     file:      Open (L), -, Tools|One, Tools|-, Tools|Two (Ctrl+T, disabled on request), Exit; Tools|Foreign
//     play:      Presets|… (dynamic)
//     playlist:  Remove (Delete), Look (L)
//     actions:   Jump (J) and Idle in the main window, Mark (M) in the playlist window
#pragma once

#include "common/core/core.h"
#include "common/ui/dialog.h"
#include "contracts/menu_manager.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

// Names of the items and actions, as the event manager announced them.
extern std::vector<std::wstring> announced;
extern std::vector<std::wstring> presets;
extern bool two_is_disabled;

// Routes its keys as the program's windows do.
class keyed_window : public dialog {
public:
    static constexpr int button = 100, text_box = 101;

    keyed_window(const GUID& scope, int context);
    bool pretranslate_message(MSG* message) override;
    LRESULT dialog_proc(UINT message, WPARAM, LPARAM) override { return message == WM_INITDIALOG; }
    // Gives the keyboard to one of the controls.
    void focus(int control) const;

private:
    const GUID& scope_;
    int context_;
};

class services : public testing::Test {
protected:
    services();
    void restart();

    // "Open\tL, -, Tools[One, Two]"
    static std::wstring text_of(HMENU menu);
    static std::wstring menu_text(int menu_index);
    // Presses the keys, and returns what they made run.
    static std::vector<std::wstring> run_by(const std::vector<std::string>& keys);

    keyed_window main;
    std::optional<kit::loaded_libraries> libraries;
};
