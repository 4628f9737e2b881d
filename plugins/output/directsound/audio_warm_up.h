// The first sound device that a process opens starts the system's audio stack: its drivers load and connect to the
// sound server, which takes tens of milliseconds (under Wine 40 to 110 ms, more than the rest of the ring's making).
// The player starts that stack on a thread of its own as it starts, while its windows are being made, so that the
// first sound does not wait for it. No device is made there: a device starts its stream as it is made, and a stream
// that then runs dry until the first sound makes that sound later than a device made at once.
#pragma once

#include "contracts/app_lifecycle.h"

// Returns once the thread has started the stack, if it was begun, so that no device is made on a half-started stack.
// Safe on any thread.
void wait_for_audio_warm_up();

class audio_warm_up_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override;
    void on_start() override;
    void on_quit() override;
};
