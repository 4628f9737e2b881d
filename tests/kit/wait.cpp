/*
 * Every wait here runs through one loop that empties the calling thread's message queue, offering
 * each message to a shared filter first.
 */
#include "tests/kit/wait.h"

#include "tests/kit/window_watch.h"

#include <windows.h>

namespace kit {
namespace {

constexpr DWORD poll_ms = 5;
std::function<bool(MSG&)> message_filter;

} // namespace

bool wait_until(const std::function<bool()>& condition, int timeout_ms) {
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
        pump_messages();
        if (condition())
            return true;
        // Checked after the condition, so even a timeout of 0 pumps and tests once.
        if (GetTickCount64() >= deadline)
            return false;
        // New input ends this sleep early; the 5 ms limit catches conditions that change without a
        // message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, poll_ms, QS_ALLINPUT);
    }
}

void pump_messages() {
    // Until this returns, the watch counts stalls of this thread's window as the program's.
    const window_watch::dispatching dispatching;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message_filter && message_filter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void pump_for(int milliseconds) {
    (void)wait_until([] { return false; }, milliseconds);
}

void set_message_filter(std::function<bool(MSG&)> filter) {
    message_filter = std::move(filter);
}

} // namespace kit
