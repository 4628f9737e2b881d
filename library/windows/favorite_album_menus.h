// The favourite albums in the player's menus: to play one from the file menu, to append one from the playlist-add
// menu, and to keep the chosen playlist rows as a new album. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "contracts/component.h"
#include "contracts/menu_group.h"
#include "library/windows/favorite_album_file.h"

class favorite_album_menu : public static_component<menu_group> {
public:
    explicit favorite_album_menu(favorite_album_menu_mode mode) : mode_(mode) {}

    const wchar_t* get_name() override { return L"Favorates Open"; }
    menu_position get_menu_position() override;
    int get_count() override;
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
    bool is_dynamic() override { return true; }

private:
    favorite_album_menu_mode mode_;
    std::vector<favorite_album> albums_;
    std::vector<std::wstring> captions_;
    std::vector<std::wstring> keys_;
};

class new_favorite_album_menu : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"Favorates Add"; }
    menu_position get_menu_position() override { return menu_position::playlist; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
    // While the window is open, it cannot take the rows.
    bool is_disabled(int index) override;
};
