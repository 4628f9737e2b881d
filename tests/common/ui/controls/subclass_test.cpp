#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/ui/subclass.h"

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
        messages += message == WM_APP;
        return pass_on(message, wparam, lparam);
    }

    int messages = 0;
};

struct window_deleter {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using owned_window = std::unique_ptr<std::remove_pointer_t<HWND>, window_deleter>;

owned_window plain_window() {
    return owned_window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
}

// The reads and writes that the desk's Wine server has made, by the kernel's count; each request that it answers
// costs it at least one of each. The count is read again from the start of a file kept open, which asks nothing of
// the server. The launcher names the server by its Linux process id.
class server_requests {
public:
    server_requests() {
        std::wstring ids(256, L'\0');
        ids.resize(GetEnvironmentVariableW(L"VUMO_DESK_SERVERS", ids.data(), DWORD(ids.size())));
        for (const std::wstring_view id : split(ids, L' '))
            if (!id.empty() && read(L"comm", id).starts_with("wineserver"))
                io_.reset(open(L"io", id));
        if (!io_)
            throw std::runtime_error("the desk names no Wine server");
    }

    long long count() const {
        const std::string text = read(io_.get());
        long long reads = 0, writes = 0;
        for (const std::string_view line : split(text, '\n')) {
            std::sscanf(std::string(line).c_str(), "syscr: %lld", &reads);
            std::sscanf(std::string(line).c_str(), "syscw: %lld", &writes);
        }
        return reads + writes;
    }

private:
    static HANDLE open(const wchar_t* name, std::wstring_view id) {
        const std::wstring path = L"Z:\\proc\\" + std::wstring(id) + L"\\" + name;
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        return file == INVALID_HANDLE_VALUE ? nullptr : file;
    }

    static std::string read(HANDLE file) {
        char text[1024] = {};
        OVERLAPPED from_the_start{};
        DWORD read = 0;
        ReadFile(file, text, sizeof text - 1, &read, &from_the_start);
        return std::string(text, read);
    }

    static std::string read(const wchar_t* name, std::wstring_view id) {
        const unique_handle file(open(name, id));
        return file ? read(file.get()) : std::string();
    }

    unique_handle io_;
};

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
    EXPECT_LT(subclassed_requests, bare_requests + messages / 10)
        << bare_requests << " reads and writes of the server for a bare window's messages";
}

TEST(subclass, lets_go_of_a_destroyed_window_and_serves_windows_of_other_threads) {
    counting_subclass first, second;
    owned_window window = plain_window();
    first.init(window.get());
    const HWND gone = window.get();
    window.reset();
    EXPECT_FALSE(first.subclassed);
    EXPECT_EQ(subclass::from_window(gone), nullptr);

    // Attached on a thread of its own, and found from this one while that thread lives.
    std::promise<HWND> attached;
    std::promise<void> seen;
    std::thread owner([&] {
        const owned_window other = plain_window();
        second.init(other.get());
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
