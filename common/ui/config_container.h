#pragma once

#include <string>

#include "common/ui/framed_dialog.h"
#include "contracts/config_page.h"

// Shows one options page in a dialog of its own, with OK, cancel and reset buttons.
class VUMO_API config_container : public framed_dialog {
public:
    // Names match in any case. Without a parent name, the first page of that name is taken wherever it hangs.
    config_container(const wchar_t* parent_name, const wchar_t* page_name);

    // IDOK after OK; otherwise IDCANCEL, also when there is no such page.
    int modal(HWND owner);

    // Modeless. When the window is gone, `owner_slot` (which may be null) is cleared and the object deleted if asked.
    void create(HWND owner, bool delete_on_destroy, dialog** owner_slot);

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    using framed_dialog::create;
    using framed_dialog::modal;

    bool is_wanted(config_page& page) const;
    void lay_out() override;
    void place_page_and_buttons();
    void on_command(int id, int code) override;
    void on_destroy() override;
    void on_closed() override;

    std::wstring parent_name_, page_name_;
    component_ptr<config_page> page_;
    HWND page_window_ = nullptr;
    dialog** owner_slot_ = nullptr;
    bool delete_on_destroy_ = false;
};
