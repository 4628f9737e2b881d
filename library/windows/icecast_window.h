// The window of the Icecast directory, which is downloaded once as "yp.xml" and filtered here. UI thread only.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "common/core/core.h"
#include "library/radio/icecast_directory.h"
#include "library/windows/radio_directory_window.h"

class icecast_window : public only_window<icecast_window, radio_directory_window> {
public:
    icecast_window();
    void find() override;
    void refresh() override;

    static constexpr GUID icecast_scope = make_guid("{51C41EDA-8743-46DC-9739-8813B8017FB5}");

private:
    void set_up_selectors() override;
    void prepare() override;
    void fetch(const std::atomic<bool>& stop) override;
    void show_result() override;

    bool loaded_ = false;
    bool reached_ = false;
    bool download_ = false;
    std::wstring search_;
    std::vector<icecast_entry> entries_;
};
