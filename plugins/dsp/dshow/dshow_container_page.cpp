/*
 * Edits the shared filter chain through two list boxes, one for the filters in use and one for the
 * rest. The item data of a row is an index into `listed_`, which only grows after `on_create` has
 * cleared it, so a key stays valid wherever its row moves. The buttons change the shared graph at
 * once, without waiting for apply, and then mark the chain as edited.
 */
#include "plugins/dsp/dshow/dshow_container_page.h"

#include "plugins/dsp/dshow/filter_catalogue.h"
#include "plugins/dsp/dshow/property_frame.h"
#include "plugins/dsp/dshow/resource.h"

#include <algorithm>

dshow_container_page& dshow_container_page::instance() {
    static dshow_container_page page;
    return page;
}

dshow_container_page::dshow_container_page() : options_page(IDD_DSHOW, L"DirectShow Container", L"DSP") {}

void dshow_container_page::on_create() {
    chain_ = shared_chain::acquire();
    listed_.clear();
    for (const CLSID& clsid : chain_->host().chain()) {
        const std::wstring name = friendly_name_of(clsid);
        add_row(IDC_USED, name.empty() ? text_of(clsid) : name, clsid);
    }
    // `listed_` already holds the filters in use and grows with each row, so no filter is listed
    // twice.
    for (const auto& [name, clsid] : enumerate_audio_filters())
        if (std::ranges::count(listed_, clsid) == 0)
            add_row(IDC_AVAILABLE, name, clsid);
    // `insert_row` selects what it adds, so both selections are cleared at the end.
    select(IDC_USED, -1);
    select(IDC_AVAILABLE, -1);
}

void dshow_container_page::on_command(int id, int) {
    switch (id) {
    case IDC_ADD:
        return add_selected();
    case IDC_REMOVE:
        return remove_selected();
    case IDC_UP:
        return move_selected(-1);
    case IDC_DOWN:
        return move_selected(+1);
    case IDC_CONFIGURE:
        return configure_selected();
    }
}

void dshow_container_page::on_reset() {
    // Each pass moves row 0 out of the used list, which is what ends the loop.
    while (choice_count(IDC_USED) > 0) {
        select(IDC_USED, 0);
        remove_selected();
    }
    select(IDC_AVAILABLE, 0);
    on_apply();
}

void dshow_container_page::add_row(int list, const std::wstring& name, const CLSID& clsid) {
    // The size before `push_back` is the index that the id is about to get: the first row has key
    // 0.
    insert_row(list, -1, name, std::ssize(listed_));
    listed_.push_back(clsid);
}

void dshow_container_page::insert_row(int list, int row, const std::wstring& name, LRESULT key) {
    // A negative `row` leaves the place to `add_choice`; the row given back then takes the key and
    // the selection.
    row = row < 0 ? add_choice(list, name) : insert_choice(list, row, name);
    SendMessageW(item(list), LB_SETITEMDATA, row, key);
    select(list, row);
}

LRESULT dshow_container_page::key_of(int list, int row) const {
    return SendMessageW(item(list), LB_GETITEMDATA, row, 0);
}

// Name and key are read before the row is removed. Within one list, `to_row` counts the rows left
// after the removal: moving row 0 of A, B, C to row 1 gives B, A, C.
void dshow_container_page::move_row(int from_list, int from_row, int to_list, int to_row) {
    const std::wstring name = choice_text(from_list, from_row);
    const LRESULT key = key_of(from_list, from_row);
    remove_choice(from_list, from_row);
    insert_row(to_list, to_row, name, key);
}

std::optional<CLSID> dshow_container_page::selected_filter(int list) const {
    return selection(list) < 0 ? std::nullopt : std::optional(listed_[key_of(list, selection(list))]);
}

void dshow_container_page::add_selected() {
    // The graph must accept the filter before its row moves; after a refusal both lists stay as
    // they were.
    if (const auto clsid = selected_filter(IDC_AVAILABLE); clsid && chain_->host().add(*clsid)) {
        move_row(IDC_AVAILABLE, selection(IDC_AVAILABLE), IDC_USED);
        chain_->mark_edited();
    }
}

void dshow_container_page::remove_selected() {
    if (const auto clsid = selected_filter(IDC_USED)) {
        move_row(IDC_USED, selection(IDC_USED), IDC_AVAILABLE);
        chain_->host().remove(*clsid);
        chain_->mark_edited();
    }
}

void dshow_container_page::move_selected(int places) {
    const auto clsid = selected_filter(IDC_USED);
    const int from = selection(IDC_USED), to = from + places;
    // Without a selection `from` is -1, and a move down would lead to row 0, so the test of
    // `clsid` is needed beside the range check.
    if (!clsid || to < 0 || to >= choice_count(IDC_USED))
        return;
    move_row(IDC_USED, from, IDC_USED, to);
    if (to < from)
        chain_->host().move_up(*clsid);
    else
        chain_->host().move_down(*clsid);
    chain_->mark_edited();
}

void dshow_container_page::configure_selected() {
    // The page may be closed while the frame is shown.
    const std::shared_ptr<shared_chain> chain = chain_;
    const auto clsid = selected_filter(IDC_USED);
    if (const com_ptr<IBaseFilter> filter = clsid ? chain->host().find_filter(*clsid) : nullptr) {
        show_property_frame(*filter.get(), owner_window());
        // Marked whenever the frame has been shown, whether or not a property was changed.
        chain->mark_edited();
    }
}
