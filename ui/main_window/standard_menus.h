// The basic items of the main window's and the playlist window's menus.
#pragma once

#include "common/services/menu_commands.h"
#include "common/services/table_menu_group.h"

inline constexpr menu_item menu_separator{L"-", {}, menu_commands::separator};

// main_menus.cpp
table_menu_group standard_file_open_menu();
table_menu_group standard_file_tool_menu();
table_menu_group standard_file_exit_menu();
table_menu_group standard_playback_menu();
table_menu_group standard_view_menu();
table_menu_group standard_option_menu();
table_menu_group standard_help_menu();

// playlist_menus.cpp. The first three make up the menu of the selected rows, from the top.
table_menu_group standard_playlist_edit_menu();
table_menu_group standard_playlist_sort_menu();
table_menu_group standard_playlist_tool_menu();
table_menu_group standard_playlist_add_menu();
table_menu_group standard_playlist_del_menu();
table_menu_group standard_playlist_operation_menu();
