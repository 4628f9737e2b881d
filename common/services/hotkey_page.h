// The options page "Hotkey", on which the user picks the menu items that get a global hotkey.
#pragma once

#include "common/services/key_list.h"
#include "common/services/menu_tree.h"
#include "common/services/shortcut_edit.h"
#include "common/ui/options_page.h"

class hotkey_page : public options_page {
public:
    hotkey_page();

private:
    struct row {
        HTREEITEM item;
        std::wstring name; // the item's text, before it was marked as used
        std::wstring key;
    };

    void on_create() override;
    void on_command(int id, int code) override;
    LRESULT on_notify(const NMHDR& notification) override;
    void on_apply() override;
    void on_reset() override;

    void add_row(HTREEITEM item, const std::wstring& key);
    void remove_row(int index);
    void remove_selected();
    void show_selected();
    void set_key_of_selected(const std::wstring& key);

    menu_tree tree_;
    key_list list_;
    shortcut_edit key_box_;
    std::vector<row> rows_; // in step with the list
};
