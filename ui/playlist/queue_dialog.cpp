/*
 * Shows the play queue as rows and lets the user move or delete the selected one. The player holds
 * the queue itself; the dialog compares it with ids_ twice a second, rebuilds the rows when they
 * differ, and does the same before and after an edit. Buttons and the action table end in the same
 * move_entry and delete_entry, which act on the player first and let refresh bring the rows after
 * it.
 */
#include "ui/playlist/queue_dialog.h"

#include <algorithm>

#include "common/core/core.h"
#include "common/ui/framed_dialog.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/only_window.h"
#include "common/ui/window.h"
#include "contracts/play_manager.h"
#include "ui/playlist/list_texts.h"
#include "ui/playlist/resource.h"
#include "ui/stored_place.h"

namespace {

constexpr GUID queue_set_id = make_guid("{C8776A7F-A437-4268-A6F4-11A077A122F1}");
constexpr GUID queue_scope = make_guid("{8E7FB2F9-DABE-411C-841A-4A231ED08153}");
constexpr const wchar_t* place_key = L"queue_dialog";
constexpr UINT poll_ms = 500;
constexpr int time_column_width = 50;

play_manager& player() {
    return *core::get_player(true);
}

// A snapshot taken on construction. owners[i] goes with entries[i], so both vectors must be
// reordered alike.
struct queue_contents {
    queue_contents() { player().get_queue(entries, owners); }

    std::vector<list_info*> entries;
    std::vector<playlist*> owners;
};

class queue_dialog : public only_window<queue_dialog, framed_dialog> {
public:
    queue_dialog() : only_window(IDD_QUEUE) {
        has_minimize_button = snaps_to_windows = true;
        key_scope = &queue_scope;
    }

    void move_entry(int step) {
        queue_contents queue = refresh();
        // Read after refresh, so that the row number counts in the same queue as the snapshot. Row
        // 0 moved up gives -1 and is left alone.
        const int row = selected_row(), target = row + step;
        if (row < 0 || target < 0 || target >= std::ssize(queue.entries))
            return;
        std::swap(queue.entries[row], queue.entries[target]);
        std::swap(queue.owners[row], queue.owners[target]);
        // The new order is written by emptying the queue and adding every entry again with its
        // owner.
        player().queue_clear();
        for (std::size_t index = 0; index < queue.entries.size(); ++index)
            player().queue_add({queue.entries[index]}, queue.owners[index]);
        refresh();
        rows().select_only(target);
    }

    void delete_entry() {
        refresh();
        const int row = selected_row();
        if (row < 0)
            return;
        player().queue_remove_at(row);
        refresh();
        // The next entry moves up into the row; after the last of four, row 3, the selection goes
        // to row 2.
        rows().select_only(std::min(row, rows().get_item_count() - 1));
    }

private:
    list_ctrl& rows() const { return list(IDC_ROWS); }
    int selected_row() const { return rows().get_next_item(-1, LVNI_SELECTED); }

    void on_create() override {
        list_ctrl& control = attach_list(IDC_ROWS, IDC_ROW_SCROLL);
        control.insert_column(0, L"Display", LVCFMT_LEFT, client_rect_of(control.hwnd).right - time_column_width);
        control.insert_column(1, L"Time", LVCFMT_LEFT, time_column_width);
        restore_place(hwnd, place_key);
        // The control starts out empty; ids left from before could make refresh take its rows for
        // up to date.
        ids_.clear();
        refresh();
        SetTimer(hwnd, 0, poll_ms, nullptr);
    }

    void on_destroy() override { store_place(hwnd, place_key); }

    void on_command(int id, int) override {
        if (id == IDC_QUEUE_UP || id == IDC_QUEUE_DOWN)
            move_entry(id == IDC_QUEUE_UP ? -1 : 1);
        else if (id == IDC_QUEUE_DELETE)
            delete_entry();
    }

    void on_timer(UINT_PTR) override { refresh(); }

    // Rebuilds the rows if they no longer show the queue, which it returns.
    queue_contents refresh() {
        queue_contents queue;
        // Same ids in the same order and number: the rows stay, with their selection and scroll
        // position.
        if (std::ranges::equal(queue.entries, ids_, {}, &list_info::entry_id))
            return queue;
        // Fetched before ids_ is emptied, so that the selection can follow its entry to its new
        // row; it is lost if the entry has left the queue.
        const std::wstring selected_id = selected_row() >= 0 ? ids_[selected_row()] : L"";
        rows().delete_all_items();
        ids_.clear();
        for (const list_info* entry : queue.entries) {
            const int row = rows().insert_item(static_cast<int>(ids_.size()), entry->display.c_str());
            rows().set_item_text(row, 1, minutes_text(entry->length).c_str());
            if (entry->entry_id == selected_id)
                rows().set_item_state(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ids_.push_back(entry->entry_id);
        }
        return queue;
    }

    // Of each row's entry.
    std::vector<std::wstring> ids_;
};

// The step is a template argument because the action table takes plain functions without
// parameters.
template <int Step>
void move_entry() {
    if (queue_dialog* dialog = queue_dialog::open_one())
        dialog->move_entry(Step);
}

constexpr action_item actions[] = {
    {L"재생큐 편집 위로\tCtrl+Up", move_entry<-1>},
    {L"재생큐 편집 아래로\tCtrl+Down", move_entry<1>},
    {L"재생큐 편집 지우기\tDelete", queue_dialog::run_if_open<&queue_dialog::delete_entry>},
    {L"재생큐 닫기", queue_dialog::close_if_open},
};

} // namespace

void show_queue_dialog(HWND owner) {
    queue_dialog::open_only([] { return new queue_dialog; }, owner);
}

queue_dialog_actions::queue_dialog_actions() : table_action_set(queue_set_id, queue_scope, actions) {}
