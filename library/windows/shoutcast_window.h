// The window of the SHOUTcast directory, whose server is asked for each list and, once per window, for its genres.
// UI thread only.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "common/core/core.h"
#include "library/radio/shoutcast_directory.h"
#include "library/windows/radio_directory_window.h"

class shoutcast_window : public only_window<shoutcast_window, radio_directory_window> {
public:
    shoutcast_window();
    void find() override;
    void refresh() override;

    static constexpr GUID shoutcast_scope = make_guid("{1D6E0A4F-77D7-4830-B381-61EBE26376D2}");

private:
    void set_up_selectors() override;
    void prepare() override;
    void fetch(const std::atomic<bool>& stop) override;
    void show_result() override;
    void after_first_fetch() override;
    void on_selector(int id) override;

    bool loaded_ = false;
    bool reached_ = false;
    bool search_mode_ = false;
    bool read_genres_ = false;
    std::wstring genre_, search_;
    std::vector<std::wstring> genres_;
    std::vector<shoutcast_station> result_;
};
