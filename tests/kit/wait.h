// Waiting, while the calling thread's windows and timers stay alive.
#pragma once

#include <functional>

struct tagMSG;

namespace kit {

// Generous, since the machine may be busy; a wait that succeeds ends early.
inline constexpr int patience_ms = 20'000;

// Dispatches messages until the condition holds; false when the time runs out: `ASSERT_TRUE(wait_until([&] { … }))`.
[[nodiscard]] bool wait_until(const std::function<bool()>& condition, int timeout_ms = patience_ms);
// Dispatches the messages that are waiting.
void pump_messages();
// Dispatches messages for a while, to show that something does not happen.
void pump_for(int milliseconds);

// The filter sees each message first, as in the host's loop; true keeps the message from being dispatched.
void set_message_filter(std::function<bool(tagMSG&)> filter);

} // namespace kit
