// The first DirectSound device that a process makes starts the system's audio stack, which takes tens of milliseconds
// (under Wine 40 to 110 ms, more than the rest of the ring's making). The player makes that device on a thread of its
// own as it starts, while its windows are being made, and the first output to open takes it over, so that the first
// sound does not wait for it. Later opens make their own devices, which then cost little.
#pragma once

#include "common/core/handles.h"
#include "contracts/app_lifecycle.h"

#include <mmsystem.h>

#include <dsound.h>

// The device made early, once: the first caller that asks for the same device gets it, after the thread has made it.
// Any other caller, or one after the first, gets nothing and makes a device itself. Safe on any thread.
com_ptr<IDirectSound8> take_early_device(const GUID& device);

class early_device_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override;
    void on_start() override;
    void on_quit() override;
};
