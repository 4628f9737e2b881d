// What a window's messages cost: the desk's Wine server's work, and the messages that one window is sent.
#pragma once

#include <windows.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/core/handles.h"
#include "common/core/text.h"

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

// Counts the messages sent to each window of this thread while it lives.
class sent_messages {
public:
    sent_messages() : hook_(SetWindowsHookExW(WH_CALLWNDPROC, &heard, nullptr, GetCurrentThreadId())) {
        counts_ = &counts;
    }
    ~sent_messages() {
        UnhookWindowsHookEx(hook_);
        counts_ = nullptr;
    }
    sent_messages(const sent_messages&) = delete;
    sent_messages& operator=(const sent_messages&) = delete;

    int of(HWND window, UINT message) const {
        const auto found = counts.find({window, message});
        return found == counts.end() ? 0 : found->second;
    }

    std::map<std::pair<HWND, UINT>, int> counts;

private:
    static LRESULT CALLBACK heard(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HC_ACTION && counts_) {
            const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lparam);
            ++(*counts_)[{message.hwnd, message.message}];
        }
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }

    static inline std::map<std::pair<HWND, UINT>, int>* counts_ = nullptr;
    HHOOK hook_;
};
