// The options page "Menu", on which the user renames, hides and reorders menu items and gives them shortcuts.
#pragma once

#include "common/services/menu_tree.h"
#include "common/services/shortcut_edit.h"
#include "common/ui/options_page.h"

class menu_page : public options_page {
public:
    menu_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    LRESULT on_notify(const NMHDR& notification) override;
    void on_apply() override;
    void on_reset() override;

    void show_selected();
    void rename_selected();
    void set_key_of_selected(const std::wstring& key);
    void show_arrangement();

    menu_tree tree_;
    shortcut_edit key_box_;
    bool showing_ = false; // the name box is being filled, not typed in
};
