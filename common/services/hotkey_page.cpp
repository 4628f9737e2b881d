#include "common/services/hotkey_page.h"

#include "common/services/hotkey_file.h"
#include "common/services/hotkey_registry.h"
#include "common/services/menu_arrangement.h"
#include "common/services/resource.h"
#include "common/services/service_files.h"

#include <algorithm>

hotkey_page::hotkey_page() : options_page(IDD_HOTKEY_PAGE, L"Hotkey") {}

void hotkey_page::on_create() {
    tree_.init(item(IDC_MENU_TREE));
    tree_.fill();
    list_.attach(attach_list(IDC_KEY_LIST, IDC_KEY_LIST_BAR));
    key_box_.attach(item(IDC_KEY), [this](const std::wstring& key) { set_key_of_selected(key); });
    rows_.clear();

    const hotkey_settings stored = read_hotkey_file();
    set_checked(IDC_USE_HOTKEYS, stored.enable);
    for (const hotkey_entry& entry : stored.entries)
        for (HTREEITEM leaf : tree_.leaves())
            if (tree_.entry_of(leaf)->item == entry.item)
                add_row(leaf, entry.key);
}

void hotkey_page::on_command(int id, int) {
    if (HTREEITEM selected = id == IDC_ADD_HOTKEY ? tree_.get_selected_item() : nullptr)
        add_row(selected, tree_.entry_of(selected)->key);
    else if (id == IDC_REMOVE_HOTKEY)
        remove_selected();
}

LRESULT hotkey_page::on_notify(const NMHDR& notification) {
    if (notification.idFrom == IDC_KEY_LIST && notification.code == LVN_ITEMCHANGED)
        show_selected();
    return 0;
}

void hotkey_page::on_apply() {
    hotkey_settings settings{checked(IDC_USE_HOTKEYS)};
    for (const row& each : rows_)
        settings.entries.push_back({tree_.entry_of(each.item)->item, each.key});
    hotkey_registry::instance().register_global_hotkeys(settings);
    if (!write_hotkey_file(settings))
        report_failed_save(hwnd, hotkey_file_name);
}

void hotkey_page::on_reset() {
    while (!rows_.empty())
        remove_row(0);
    set_checked(IDC_USE_HOTKEYS, false);
    on_apply();
}

void hotkey_page::add_row(HTREEITEM item, const std::wstring& key) {
    const menu_tree::entry& entry = *tree_.entry_of(item);
    if (entry.is != menu_tree::role::item || std::ranges::count(rows_, item, &row::item) > 0)
        return;
    rows_.push_back({item, tree_.text_of(item), key});
    list_.append(menu_arrangement::instance().top_nodes[entry.menu_index].name + L'|' + tree_.path_of(item), key);
    tree_.set_item_text(item, (rows_.back().name + L"(사용됨)").c_str());
}

void hotkey_page::remove_row(int index) {
    list_->set_item_state(index, 0, LVIS_SELECTED);
    list_->delete_item(index);
    tree_.set_item_text(rows_[index].item, rows_[index].name.c_str());
    rows_.erase(rows_.begin() + index);
}

void hotkey_page::remove_selected() {
    const std::optional<int> selected = list_.selected_row();
    if (!selected)
        return;
    remove_row(*selected);
    if (!rows_.empty())
        list_->select_only(std::min(*selected, int(rows_.size()) - 1));
}

void hotkey_page::show_selected() {
    const std::optional<int> selected = list_.selected_row();
    key_box_.show(selected ? rows_[*selected].key : L"");
    if (selected) {
        tree_.select_item(rows_[*selected].item);
        tree_.ensure_visible(rows_[*selected].item);
    }
}

void hotkey_page::set_key_of_selected(const std::wstring& key) {
    const std::optional<int> selected = list_.selected_row();
    if (!selected)
        return;
    rows_[*selected].key.clear();
    const auto other = std::ranges::find(rows_, key, &row::key);
    const bool is_duplicate = !key.empty() && other != rows_.end();
    if (!is_duplicate)
        rows_[*selected].key = key;
    list_.set_key(*selected, rows_[*selected].key);
    key_box_.show(rows_[*selected].key);
    if (is_duplicate)
        refuse_duplicate_key(hwnd, list_->get_item_text(int(other - rows_.begin()), 0));
}
