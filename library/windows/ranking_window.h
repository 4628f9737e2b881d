// The window of the Korean ranking site, which lists its stations a page at a time, by genre or by search. UI thread
// only.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "common/core/core.h"
#include "library/radio/ranking_directory.h"
#include "library/windows/radio_directory_window.h"

class ranking_window : public only_window<ranking_window, radio_directory_window> {
public:
    ranking_window();
    void find() override;
    void refresh() override;

    static constexpr GUID ranking_scope = make_guid("{0CD03C07-3093-4970-9B40-5175A1B180C7}");

private:
    void set_up_selectors() override;
    void prepare() override;
    void fetch(const std::atomic<bool>& stop) override;
    void show_result() override;
    void after_first_fetch() override;
    void on_selector(int id) override;

    bool reached_ = false;
    bool search_mode_ = false;
    bool search_layout_ = false;
    int page_ = 0;
    std::wstring search_, genre_code_, address_;
    ranking_page result_;
};
