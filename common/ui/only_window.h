// The one open window of its kind: opened by the first request, owned by a window of the player's, forgotten when it
// closes.
// Its commands may let messages through (a file dialog, a modal progress window), and those may close it; the object
// then stays until the command has returned. UI thread only.
#pragma once

#include "common/core/core.h"
#include "contracts/main_window.h"

template <class Window>
class only_window {
public:
    // Null while it is closed.
    static Window* open_one() { return current_ && current_->hwnd ? current_ : nullptr; }

    // The commands of the buttons and the actions.
    void run_command(void (Window::*command)()) {
        if (closed_)
            return;
        ++busy_;
        (static_cast<Window*>(this)->*command)();
        if (--busy_ == 0 && closed_)
            delete static_cast<Window*>(this);
    }

protected:
    // Does nothing while one is open; otherwise opens the window that `make` returns, owned by the main window or the
    // window that `owner` names.
    template <class Make>
    static void open_only(Make&& make, HWND (main_window::*owner)() = &main_window::get_hwnd) {
        if (current_)
            return;
        current_ = make();
        const auto main = first_component<main_window>();
        if (!current_->open(main ? (main.get()->*owner)() : nullptr)) {
            delete current_;
            current_ = nullptr;
        }
    }

    // Whether the window has gone while a command of it was running.
    bool closed() const { return closed_; }

    // From the window's last message: deletes the object, at once or when the command in hand has returned.
    void forget_window() {
        current_ = nullptr;
        closed_ = true;
        if (busy_ == 0)
            delete static_cast<Window*>(this);
    }

private:
    static inline Window* current_ = nullptr;
    int busy_ = 0;
    bool closed_ = false;
};
