/*
 * Checks that a subclass receives its window's messages at little extra cost and lets go when the
 * window is destroyed, also on another thread. Windows are held by `owned_window`, so resetting it
 * or leaving its scope destroys them while the subclass object lives on.
 */
#include "common/ui/subclass.h"
#include "tests/common/ui/controls/server_requests.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Counts the messages that reach it, and passes them on.
class counting_subclass : public subclass {
public:
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        // The comparison adds 1 for WM_APP and 0 for other messages, so creation and destruction
        // do not disturb the count.
        messages += message == WM_APP;
        return pass_on(message, wparam, lparam);
    }

    int messages = 0;
};

// Lets a unique_ptr own a window: HWND is itself a pointer type, so its pointed-to type is what
// the pointer is declared with.
struct window_deleter {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using owned_window = std::unique_ptr<std::remove_pointer_t<HWND>, window_deleter>;

owned_window plain_window() {
    return owned_window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
}

} // namespace

TEST(subclass, takes_its_messages_without_asking_wines_server) {
    constexpr int messages = 5000;
    const server_requests server;
    const auto requests_for_messages = [&](HWND window) {
        const long long before = server.count();
        for (int sent = 0; sent < messages; ++sent)
            SendMessageW(window, WM_APP, 0, 0);
        return server.count() - before;
    };
    const owned_window bare = plain_window(), taken = plain_window();
    counting_subclass object;
    object.init(taken.get());

    const long long bare_requests = requests_for_messages(bare.get());
    const long long subclassed_requests = requests_for_messages(taken.get());

    EXPECT_EQ(object.messages, messages);
    // A bare window gives the baseline. For 5000 messages the subclass may cause fewer than 500
    // requests more, so even one request per message would fail.
    EXPECT_LT(subclassed_requests, bare_requests + messages / 10)
        << bare_requests << " reads and writes of the server for a bare window's messages";
}

TEST(subclass, lets_go_of_a_destroyed_window_and_serves_windows_of_other_threads) {
    counting_subclass first, second;
    owned_window window = plain_window();
    first.init(window.get());
    const HWND gone = window.get();
    // Destroys the window while `first` still exists, so the link has to be cut from the window's
    // side.
    window.reset();
    EXPECT_FALSE(first.subclassed);
    EXPECT_EQ(subclass::from_window(gone), nullptr);

    // Attached on a thread of its own, and found from this one while that thread lives.
    std::promise<HWND> attached;
    // Holds the owner thread until the checks are done, since a thread's windows are destroyed
    // when it ends.
    std::promise<void> seen;
    std::thread owner([&] {
        const owned_window other = plain_window();
        second.init(other.get());
        // Sent before the handle is published, so the count is already 1 when the other thread
        // reads it.
        SendMessageW(other.get(), WM_APP, 0, 0);
        attached.set_value(other.get());
        seen.get_future().wait();
    });
    const HWND other = attached.get_future().get();
    EXPECT_EQ(subclass::from_window(other), &second);
    EXPECT_EQ(second.messages, 1);
    seen.set_value();
    owner.join();
    EXPECT_FALSE(second.subclassed);
    EXPECT_EQ(subclass::from_window(other), nullptr);
}
