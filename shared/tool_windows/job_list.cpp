/*
 * Keeps records_ and the rows of the list in step, so that a row number serves as an index into
 * both. take fills the records before there is a list, show_in then creates their rows, and from
 * there on add and delete_selected change both sides together. add, write_row and delete_selected
 * use rows_ and therefore need show_in first.
 */
#include "shared/tool_windows/job_list.h"

#include "common/core/core.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"
#include "shared/tool_windows/paths_to_add.h"

#include <ranges>

void job_list::take(const std::vector<list_info*>& selection) {
    for (const list_info* record : selection)
        if (record && accepts_(record->path))
            records_.push_back(*record);
}

void job_list::show_in(list_ctrl& rows, std::initializer_list<const wchar_t*> value_headers) {
    rows_ = &rows;
    // In a list 600 pixels wide a name column gets 200 and a value column 100; the columns
    // together are wider than the list.
    const int third = client_rect_of(rows.hwnd).right / 3;
    rows.insert_column(0, L"Path", LVCFMT_LEFT, 0);
    int column = 1;
    for (const wchar_t* header : {L"파일", L"앨범", L"제목", L"아티스트"})
        rows.insert_column(column++, header, LVCFMT_LEFT, third);
    for (const wchar_t* header : value_headers)
        rows.insert_column(column++, header, LVCFMT_RIGHT, third / 2);
    for (int row = 0; row < std::ssize(records_); ++row) {
        rows.insert_item(row, records_[std::size_t(row)].path.c_str());
        write_row(row);
    }
}

void job_list::add(const list_info& record) {
    records_.push_back(record);
    const int row = rows_->insert_item(rows_->get_item_count(), record.path.c_str());
    write_row(row);
}

void job_list::write_row(int row) {
    const list_info& record = records_[std::size_t(row)];
    // The order here is that of the first five columns in show_in, the hidden path included; value
    // columns are left alone.
    const std::wstring texts[] = {record.path, core::title_format(L"$fname(%file%).$fext(%file%)", &record),
                                  record.album, record.title, record.artist};
    for (int column = 0; const std::wstring& shown : texts)
        rows_->set_item_text(row, column++, shown.c_str());
}

void job_list::delete_selected() {
    const std::vector<int> selected = rows_->get_selected_items();
    // Backwards, so that a deletion does not shift the rows still to come: of rows 1 and 3, 3 goes
    // first and 1 keeps its number. This relies on the selection being in ascending order.
    for (int row : std::views::reverse(selected)) {
        rows_->delete_item(row);
        records_.erase(records_.begin() + row);
    }
}

void job_list::add_chosen(HWND owner, HWND button, const std::function<bool()>& closed) {
    const std::vector<std::wstring> chosen = choose_paths_to_add(owner, button);
    if (closed())
        return;
    for (const std::wstring& path : chosen) {
        std::vector<list_info> found;
        core::add_file(path.c_str(), found);
        // Asked after every path and before the object is touched again, as the window may have
        // closed during the read.
        if (closed())
            return;
        for (const list_info& record : found)
            if (accepts_(record.path))
                add(record);
    }
}
