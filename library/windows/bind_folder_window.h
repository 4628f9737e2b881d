// The Bind Folder window, where bind folders are made, changed, deleted and played, and the bind folders' menus,
// actions and plug-in record. UI thread only.
#pragma once

#include "common/services/table_action_set.h"
#include "library/windows/favorites_menu.h"

// Under "바인드 폴더 열기" or "바인드 폴더 추가", an item for each stored bind folder, in file order. The items are
// read again after the window has made or deleted a bind folder.
class bind_folder_menu : public favorites_menu {
public:
    explicit bind_folder_menu(favorites_menu_mode mode) : favorites_menu(mode) {}

    const wchar_t* get_name() override { return L"Folder"; }

private:
    bool needs_reading() override;
    std::vector<std::wstring> read_items() override;
    std::vector<list_info> tracks_of(int index) override;

    std::vector<std::wstring> keys_;
};

class bind_folder_actions : public table_action_set {
public:
    bind_folder_actions();
};
