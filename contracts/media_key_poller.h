// Watches the keyboard's media keys, also while another program has the focus. UI thread only.
#pragma once

#include "contracts/component.h"

class media_key_handler {
public:
    virtual void play_pause() = 0;
    virtual void previous() = 0;
    virtual void next() = 0;
    virtual void stop() = 0;
    virtual void volume_down() = 0;
    virtual void volume_up() = 0;
    virtual void mute() = 0;

protected:
    ~media_key_handler() = default;
};

class media_key_poller : public component {
public:
    static constexpr GUID kind = make_guid("{B3CA1F56-5233-4558-9DA6-397C2777314B}");

    // Stays off when the keyboard cannot be watched.
    virtual void enable(bool on) = 0;
    virtual bool is_enabled() = 0;
    // The handler is not owned, and may be null.
    virtual void set_handler(media_key_handler* handler) = 0;
};
