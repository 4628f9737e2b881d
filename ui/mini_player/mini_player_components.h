// The components through which the rest of the program reaches the mini player. All do nothing while it is closed.
#pragma once

#include "common/services/table_menu_group.h"
#include "contracts/app_lifecycle.h"
#include "ui/playlist/row_listener.h"

class mini_player_lifecycle : public static_component<app_lifecycle> {
public:
    void on_main_window_destroy() override;
};

class mini_player_listener : public row_listener {
public:
    mini_player_listener() : row_listener(mini_player_id) {}

    void on_play(const list_info& track) override;
    void on_stop(const list_info& track) override;
    void on_pause(const list_info& track, bool paused) override;
};

extern const std::span<const menu_item> mini_row_items, mini_sort_items, mini_add_items, mini_delete_items;
