// The files that a tool window works on: their records, and the rows of a list that show them, one row a record in
// the same order. The list's first column holds the path, hidden; the file name, album, title and artist follow.
// UI thread only.
#pragma once

#include "contracts/list_info.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

class list_ctrl;

class job_list {
public:
    // Only the records whose paths `accepts` takes are kept, from the selection and from what the user adds.
    explicit job_list(bool (*accepts)(std::wstring_view path)) : accepts_(accepts) {}

    // Before the list shows: the records that the window opens with.
    void take(const std::vector<list_info*>& selection);
    // Puts the columns into `rows`, then a row for each record. The columns of names take a third of the list's width
    // each; each of `value_headers` follows them, right-aligned and half as wide.
    void show_in(list_ctrl& rows, std::initializer_list<const wchar_t*> value_headers = {});

    std::vector<list_info>& records() { return records_; }
    const std::vector<list_info>& records() const { return records_; }

    void add(const list_info& record);
    // Shows the record's path and names again in its row.
    void write_row(int row);
    void delete_selected();
    // The add menu above `button`, and the records of what the user chose. Reading them lets messages through:
    // `closed` says whether the window has gone meanwhile, and then nothing more is touched.
    void add_chosen(HWND owner, HWND button, const std::function<bool()>& closed);

private:
    bool (*accepts_)(std::wstring_view path);
    std::vector<list_info> records_;
    list_ctrl* rows_ = nullptr;
};
