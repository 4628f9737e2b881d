// Chooses and orders the filters. Every change reaches the graph at once; `apply` stores the chain.
#pragma once

#include "common/ui/options_page.h"
#include "plugins/dsp/dshow/shared_chain.h"

class dshow_container_page : public options_page {
public:
    static dshow_container_page& instance();

private:
    dshow_container_page();

    void on_create() override;
    void on_destroy() override { chain_.reset(); }
    void on_command(int id, int code) override;
    void on_apply() override { chain_->store(); }
    void on_reset() override;

    void add_row(int list, const std::wstring& name, const CLSID& clsid);
    void insert_row(int list, int row, const std::wstring& name, LRESULT key);
    LRESULT key_of(int list, int row) const;
    // Moves a row to another list or place, where it is then selected. The row -1 is the list's end, or its sorted
    // place.
    void move_row(int from_list, int from_row, int to_list, int to_row = -1);
    std::optional<CLSID> selected_filter(int list) const;

    void add_selected();
    void remove_selected();
    void move_selected(int places);
    void configure_selected();

    // Held while the page has a window.
    std::shared_ptr<shared_chain> chain_;
    // Each row of the two lists has an index into these as its key.
    std::vector<CLSID> listed_;
};
