// The dialogs, message boxes and file dialogs that wait for an answer on the user-interface thread, whoever opened
// them. While one is up the thread's other windows take no input, so that nothing reaches a window whose command
// still runs beneath the dialog; and the program ends only once they have gone. User-interface thread only.
#pragma once

#include <windows.h>

#include "common/export.h"

// Watches the thread's new windows while it lives; the main window holds one.
class VUMO_API modal_watch {
public:
    modal_watch();
    ~modal_watch();
    modal_watch(const modal_watch&) = delete;
    modal_watch& operator=(const modal_watch&) = delete;

private:
    HHOOK hook_;
};

// Whether one waits for an answer now.
VUMO_API bool is_modal_window_up();
// Gives the innermost one the answer that changes nothing: "No" where it asks yes or no, otherwise "Cancel".
VUMO_API void dismiss_innermost_modal_window();

// Marks the dialogs made in its scope as modeless: they stand beside the others, and wait for nobody.
class modeless_creation {
public:
    modeless_creation();
    ~modeless_creation();
    modeless_creation(const modeless_creation&) = delete;
    modeless_creation& operator=(const modeless_creation&) = delete;
};
