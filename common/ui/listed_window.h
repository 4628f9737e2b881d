// A window of which any number may be open at once: each is listed from the moment it has opened, and deleted when its
// window has gone. `Base` is the window's dialog class; a window that overrides `on_closed` calls this one last.
// UI thread only.
#pragma once

#include "common/ui/only_window.h"

#include <vector>

template <class Window, class Base>
class listed_window : public Base, public virtual window_in_use {
public:
    using Base::Base;

    // Those whose window has opened and not yet gone, oldest first.
    static const std::vector<Window*>& open_ones() { return open_; }

    // Opens the window that `make` returns, owned by `owner`, and lists it. Returns it, or null when it would not open.
    template <class Make>
    static Window* open_new(Make&& make, HWND owner) {
        Window* window = make();
        if (!window->open(owner)) {
            delete window;
            return nullptr;
        }
        open_.push_back(window);
        return window;
    }

protected:
    ~listed_window() override { std::erase(open_, static_cast<Window*>(this)); }

    void on_closed() override {
        Base::on_closed();
        forget_window();
    }

private:
    static inline std::vector<Window*> open_;
};
