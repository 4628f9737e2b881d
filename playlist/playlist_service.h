// Carries the main player's playlists from one run to the next, and stops both players at exit.
#pragma once

#include "contracts/app_lifecycle.h"

class player;

class playlist_service : public static_component<app_lifecycle> {
public:
    playlist_service(player& main_player, player& mini_player) : main_(main_player), mini_(mini_player) {}

    void on_init() override;
    void on_start() override;
    void on_quit() override;

private:
    void store_position();
    void store_collection();

    player& main_;
    player& mini_;
};
