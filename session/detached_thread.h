// Threads that nobody waits for: a broadcast's title sender and listener monitor may sit in a call to a slow server
// when the broadcast stops, and the stop must not wait for them. Such a thread keeps this library loaded until its
// body has returned, so that it can outlive whatever started it.
#pragma once

#include <functional>

// False when no thread could be made. `priority` takes the values of SetThreadPriority.
bool start_detached(std::function<void()> body, int priority);
// How many of these threads have not ended yet.
int detached_threads_running();
