// The thread on which an ASIO driver lives from its loading to its release, and the right to use a driver at all: while
// a worker exists no other can start, in this process or another. Its owner serialises the calls.
#pragma once

#include "common/core/thread.h"
#include "plugins/output/asio/asio_device.h"

#include <functional>
#include <memory>

class asio_worker : private thread {
public:
    // Null when another worker does not make way in time. Takes the values of SetThreadPriority.
    static std::unique_ptr<asio_worker> start(int priority);
    // Closes the device.
    ~asio_worker() override;

    // Runs a command on the worker's thread, and waits for it.
    void send(const std::function<void(asio_device&)>& command);
    const asio_device& device() const { return *device_; }

private:
    asio_worker() = default;
    int run() override;

    std::unique_ptr<asio_device> device_ = std::make_unique<asio_device>();
    const std::function<void(asio_device&)>* command_ = nullptr; // null asks the thread to end
    unique_handle command_ready_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    unique_handle command_done_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};
