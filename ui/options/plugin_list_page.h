// Lists the plug-ins of one category, and opens the page of the chosen one in a dialog of its own.
#pragma once

#include "common/ui/options_page.h"

class plugin_list_page : public options_page {
public:
    // The page of this name lists every plug-in with its version, and opens nothing.
    static constexpr const wchar_t* overview = L"Plugins";

    // The category is the page's own name, and the parent name of the pages that it lists.
    explicit plugin_list_page(const wchar_t* category);

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void on_create() override;
    void on_command(int id, int code) override;

    bool is_overview();
    void add_row(const std::wstring& name, const wchar_t* library, const wchar_t* parent_name);
    void fit_controls();

    // The list holds only a note that says so.
    bool listed_nothing_ = false;
};
