// The `media_key_poller`: reads the keyboard through DirectInput, in the background too. UI thread only.
#pragma once

#include "common/core/handles.h"
#include "common/core/timer.h"
#include "contracts/app_lifecycle.h"
#include "contracts/media_key_poller.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

class media_keys : public static_component<media_key_poller>, private timer {
public:
    static media_keys& instance();

    void enable(bool on) override;
    bool is_enabled() override { return bool(keyboard_); }
    void set_handler(media_key_handler* handler) override { handler_ = handler; }

    // What was last asked for, whether or not it could be had.
    bool is_wanted() const { return wanted_; }

private:
    bool open_keyboard();
    void on_timer() override;

    media_key_handler* handler_ = nullptr;
    bool wanted_ = true;
    com_ptr<IDirectInput8W> input_;
    com_ptr<IDirectInputDevice8W> keyboard_;
    // Set by DirectInput when the keyboard has news; empty where it cannot tell.
    unique_handle news_;
    int quiet_ticks_ = 0;
};

class media_keys_lifecycle : public static_component<app_lifecycle> {
public:
    void on_start() override;
    void on_quit() override;

private:
    bool started_ = false;
};
