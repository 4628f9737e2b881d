// The two menus that list the main player's playlists. UI thread only.
#pragma once

#include "contracts/menu_group.h"

#include <string>

class player;

// Switches the playlist on show.
class playlist_switch_menu : public static_component<menu_group> {
public:
    explicit playlist_switch_menu(player& main_player) : player_(main_player) {}

    const wchar_t* get_name() override { return L"Dynamic Playlist Operation"; }
    menu_position get_menu_position() override { return menu_position::playlist_operation; }
    bool is_dynamic() override { return true; }
    int get_count() override;
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
    bool is_radio_checked(int index) override;

private:
    player& player_;
};

// Copies the selected rows to a new playlist or to another one.
class playlist_send_menu : public static_component<menu_group> {
public:
    explicit playlist_send_menu(player& main_player) : player_(main_player) {}

    const wchar_t* get_name() override { return L"Playlist Send"; }
    menu_position get_menu_position() override { return menu_position::playlist; }
    bool is_dynamic() override { return true; }
    int get_count() override;
    void get_caption(int index, const wchar_t** caption) override;
    void execute(int index, const std::vector<list_info*>& selection) override;
    bool is_disabled(int index) override;

private:
    player& player_;
    std::wstring caption_;
};
