// The one open window of its kind: opened by the first request, owned by a window of the player's, deleted when its
// window has gone. `Base` is the window's dialog class; its `on_closed` is heard when the window has gone, and a window
// that overrides it calls this one last.
// Its commands may let messages through (a file dialog, a modal progress window), and those may close it; the object
// then stays until the command has returned. UI thread only.
#pragma once

#include "common/core/core.h"
#include "contracts/main_window.h"

#include <utility>

// Keeps a window's object while work that dispatches messages runs in it. A window class shares it with the bases
// that run such work, so they derive from it virtually.
class window_in_use {
public:
    virtual ~window_in_use() = default;

protected:
    // Runs work during which the window may close. False when it did: the object is then gone, or goes as soon as the
    // outermost such work returns, so the caller must not touch it.
    template <class Work>
    bool survives(Work&& work) {
        ++busy_;
        work();
        --busy_;
        if (!closed_)
            return true;
        if (busy_ == 0)
            delete this;
        return false;
    }

    // Whether the window has gone while work of it was running.
    bool closed() const { return closed_; }

    // From the window's last message: deletes the object, at once or when the work in hand has returned.
    void forget_window() {
        closed_ = true;
        if (busy_ == 0)
            delete this;
    }

private:
    int busy_ = 0;
    bool closed_ = false;
};

template <class Window, class Base>
class only_window : public Base, public virtual window_in_use {
public:
    using Base::Base;

    // Null while it is closed. One that closed while its work was still running is no longer open.
    static Window* open_one() { return current_ && current_->window()->hwnd ? current_->window() : nullptr; }

    // Does nothing while one is open; otherwise opens the window that `make` returns, owned by `owner`. Returns the
    // window that opened, or null.
    template <class Make>
    static Window* open_only(Make&& make, HWND owner) {
        if (open_one())
            return nullptr;
        Window* window = make();
        current_ = window;
        if (!window->open(owner)) {
            delete window;
            return nullptr;
        }
        return window;
    }
    // The same, owned by the main window or by the window of the player's that `owner` names.
    template <class Make>
    static Window* open_only(Make&& make, HWND (main_window::*owner)() = &main_window::get_hwnd) {
        const auto main = first_component<main_window>();
        return open_only(std::forward<Make>(make), main ? (main.get()->*owner)() : nullptr);
    }

    // For the tables of actions, which do nothing while the window is closed. `command` may be a member of a base.
    template <auto command>
    static void run_if_open() {
        if (Window* window = open_one())
            (window->*command)();
    }
    // The same through the window's `run_command`.
    template <void (Window::*command)()>
    static void run_command_if_open() {
        if (Window* window = open_one())
            window->run_command(command);
    }
    static void close_if_open() {
        if (Window* window = open_one())
            window->close();
    }

    // The commands of the buttons and the actions, which may let messages through.
    void run_command(void (Window::*command)()) {
        if (!closed())
            survives([&] { (window()->*command)(); });
    }

protected:
    ~only_window() override {
        if (current_ == this)
            current_ = nullptr;
    }

    void on_closed() override {
        Base::on_closed();
        forget_window();
    }

private:
    Window* window() { return static_cast<Window*>(this); }

    static inline only_window* current_ = nullptr;
};
