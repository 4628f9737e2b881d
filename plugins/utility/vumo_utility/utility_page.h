// The options page "Utility" under "Others", on which the user edits a copy of the utility submenu's entries; apply
// stores them and hands them to the menu. UI thread.
#pragma once

#include "common/ui/options_page.h"
#include "plugins/utility/vumo_utility/utility_entries.h"

#include <vector>

class utility_page final : public options_page {
public:
    utility_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;

    void show_entries();
    void add();
    void change();
    void remove();
    bool refuse_empty_fields(const wchar_t* target_missing);

    std::vector<utility_entry> entries_;
};
