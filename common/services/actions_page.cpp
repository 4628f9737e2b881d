#include "common/services/actions_page.h"

#include "common/services/action_file.h"
#include "common/services/key_bindings.h"
#include "common/services/key_names.h"
#include "common/services/resource.h"
#include "common/services/service_files.h"

actions_page::actions_page() : options_page(IDD_ACTIONS_PAGE, L"Actions") {}

void actions_page::on_create() {
    list_.attach(attach_list(IDC_KEY_LIST, IDC_KEY_LIST_BAR));
    key_box_.attach(item(IDC_KEY), [this](const std::wstring& key) { set_key_of_selected(key); });
    fill();
}

LRESULT actions_page::on_notify(const NMHDR& notification) {
    if (notification.idFrom == IDC_KEY_LIST && notification.code == LVN_ITEMCHANGED) {
        const std::optional<int> selected = list_.selected_row();
        key_box_.show(selected ? rows_[*selected].key : L"");
    }
    return 0;
}

void actions_page::on_apply() {
    if (!write_action_file(rows_))
        report_failed_save(hwnd, action_file_name);
    key_bindings::instance().reload_bindings();
}

void actions_page::on_reset() {
    if (!remove_action_file())
        report_failed_save(hwnd, action_file_name);
    key_bindings::instance().reload_bindings();
    fill();
}

void actions_page::fill() {
    list_->delete_all_items();
    key_box_.show(L"");
    rows_ = read_action_file();
    for (const action_binding& action : rows_)
        list_.append(split_caption(action.caption()).name, action.key);
}

void actions_page::set_key_of_selected(const std::wstring& key) {
    const std::optional<int> selected = list_.selected_row();
    if (!selected)
        return;
    action_binding& action = rows_[*selected];
    const std::optional<std::wstring> owner = key_bindings::instance().other_owner(key, action);
    action.key = owner ? L"" : key;
    list_.set_key(*selected, action.key);
    key_box_.show(action.key);
    if (owner)
        refuse_duplicate_key(hwnd, *owner);
}
