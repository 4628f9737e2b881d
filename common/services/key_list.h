// A list view of two columns, what is done and its key, as the hotkey and action pages show it.
#pragma once

#include "common/ui/list_ctrl.h"

#include <optional>

class key_list {
public:
    void attach(list_ctrl& list);

    void append(const std::wstring& name, const std::wstring& key);
    void set_key(int row, const std::wstring& key) { list_->set_item_text(row, key_column, key.c_str()); }
    std::optional<int> selected_row() const;
    list_ctrl* operator->() const { return list_; }

private:
    static constexpr int key_column = 1;

    list_ctrl* list_ = nullptr;
};
