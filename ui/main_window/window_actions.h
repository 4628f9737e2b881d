// What keys can be bound to in the main window, the playlist window and the mini player.
#pragma once

#include "common/services/table_action_set.h"

table_action_set main_window_actions();
table_action_set playlist_window_actions();
table_action_set mini_player_actions();
