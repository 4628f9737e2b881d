// Lets a playback thread that meets an encrypted member ask for its password: dialogs belong to the UI thread.
#pragma once

#include <functional>

class ui_thread {
public:
    // Both on the UI thread. `stop` lets every waiting thread go, so that none holds up the program's exit.
    static void start();
    static void stop();

    static bool is_current();
    // Runs the work on the UI thread and waits for it. False when there is no such thread, or it stops first.
    static bool run(std::function<void()> work);
};
