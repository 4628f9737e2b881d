// The page of an output that has a device and a buffer length to choose. Its library embeds device_page.rc.
#pragma once

#include "common/ui/options_page.h"

inline constexpr int default_buffer_ms = 2000;

class device_page : public options_page {
protected:
    explicit device_page(const wchar_t* name);

    // The first device is the system's default one. It stands in for a chosen one that is no longer there.
    void show_values(const std::vector<std::wstring>& devices, int chosen, int buffer_ms);
    virtual void save_values(int chosen, int buffer_ms) = 0;

private:
    void on_apply() override;
    void on_reset() override;
};
