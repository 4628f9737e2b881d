// The options page "Actions", on which the user gives keys to the actions of all windows.
#pragma once

#include "common/services/action_file.h"
#include "common/services/key_list.h"
#include "common/services/shortcut_edit.h"
#include "common/ui/options_page.h"

class actions_page : public options_page {
public:
    actions_page();

private:
    void on_create() override;
    LRESULT on_notify(const NMHDR& notification) override;
    void on_apply() override;
    void on_reset() override;

    void fill();
    void set_key_of_selected(const std::wstring& key);

    key_list list_;
    shortcut_edit key_box_;
    std::vector<action_binding> rows_; // in step with the list
};
