// Keeps COM's multithreaded apartment open while it lives. Every thread may then use COM without entering it, and
// objects may outlive the playback thread that created them.
#pragma once

#include <objbase.h>

#include <future>
#include <thread>

class com_keeper {
public:
    com_keeper() { entered_.get_future().wait(); }
    ~com_keeper() { released_.set_value(); }

private:
    void stay_in_apartment() {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        entered_.set_value();
        released_.get_future().wait();
        if (SUCCEEDED(result))
            CoUninitialize();
    }

    std::promise<void> entered_;
    std::promise<void> released_;
    std::jthread thread_{[this] { stay_in_apartment(); }};
};
