// The one open window of its kind: opened by the first request, owned by the main window, forgotten when it closes.
// UI thread only.
#pragma once

#include "common/core/core.h"
#include "contracts/main_window.h"

template <class Window>
class only_window {
public:
    // Null while it is closed.
    static Window* open_one() { return current_ && current_->hwnd ? current_ : nullptr; }

protected:
    // Does nothing while one is open; otherwise opens the window that `make` returns.
    template <class Make>
    static void open_only(Make&& make) {
        if (current_)
            return;
        current_ = make();
        const auto main = first_component<main_window>();
        if (!current_->open(main ? main->get_hwnd() : nullptr)) {
            delete current_;
            current_ = nullptr;
        }
    }

    // From the window's last message; it deletes itself after.
    static void forget() { current_ = nullptr; }

private:
    static inline Window* current_ = nullptr;
};
