#include "common/services/menu_page.h"

#include "common/core/product.h"
#include "common/services/key_bindings.h"
#include "common/services/menu_arrangement.h"
#include "common/services/resource.h"
#include "common/services/service_files.h"

using role = menu_tree::role;

menu_page::menu_page() : options_page(IDD_MENU_PAGE, L"Menu") {}

void menu_page::on_create() {
    tree_.init(item(IDC_MENU_TREE));
    key_box_.attach(item(IDC_KEY), [this](const std::wstring& key) { set_key_of_selected(key); });
    tree_.fill();
    show_selected();
}

void menu_page::on_command(int id, int code) {
    if (id == IDC_NAME && code == EN_CHANGE && !showing_)
        rename_selected();
}

LRESULT menu_page::on_notify(const NMHDR& notification) {
    if (notification.idFrom == IDC_MENU_TREE && notification.code == TVN_SELCHANGEDW)
        show_selected();
    else if (notification.idFrom == IDC_MENU_TREE && notification.code == TVN_BEGINDRAGW)
        tree_.begin_drag(reinterpret_cast<const NMTREEVIEWW&>(notification).itemNew.hItem);
    return 0;
}

void menu_page::on_apply() {
    menu_arrangement::menu_contents menus;
    for (HTREEITEM leaf : tree_.leaves()) {
        const menu_tree::entry& entry = *tree_.entry_of(leaf);
        std::wstring alias = tree_.path_of(leaf);
        // An empty alias would mean the caption, and bring a hidden item back.
        if (tree_.text_of(leaf) != separator_name && (!entry.key.empty() || alias.empty()))
            alias += L'\t' + entry.key;
        menus[entry.menu_index].push_back({entry.item, alias});
    }
    if (menu_arrangement::instance().save(menus))
        show_arrangement();
    else
        report_failed_save(hwnd, menu_file_name);
}

void menu_page::on_reset() {
    if (!menu_arrangement::instance().reset())
        report_failed_save(hwnd, menu_file_name);
    show_arrangement();
}

void menu_page::show_selected() {
    HTREEITEM selected = tree_.get_selected_item();
    const menu_tree::entry* entry = tree_.entry_of(selected);
    showing_ = true;
    set_text(IDC_NAME, entry ? tree_.text_of(selected) : L"");
    showing_ = false;
    key_box_.show(entry ? entry->key : L"");
    enable(IDC_NAME, entry && (entry->is == role::item || entry->is == role::submenu));
    enable(IDC_KEY, entry && entry->is == role::item);
}

void menu_page::rename_selected() {
    HTREEITEM selected = tree_.get_selected_item();
    const std::wstring name = text(IDC_NAME);
    if (!selected)
        return;
    if (name == separator_name && tree_.get_child_item(selected))
        MessageBoxW(hwnd, L"부모 메뉴에서는 메뉴 구분선 표시(-)를 넣을 수 없습니다", product_name, MB_OK);
    else
        tree_.set_item_text(selected, name.c_str());
}

void menu_page::set_key_of_selected(const std::wstring& key) {
    menu_tree::entry* entry = tree_.entry_of(tree_.get_selected_item());
    if (!entry || entry->is != role::item)
        return;
    if (auto owner = key_bindings::instance().other_owner(key, entry->item)) {
        key_box_.show(entry->key);
        refuse_duplicate_key(hwnd, *owner);
    } else {
        entry->key = key;
    }
}

void menu_page::show_arrangement() {
    key_bindings::instance().reload_bindings();
    tree_.fill();
    show_selected();
}
