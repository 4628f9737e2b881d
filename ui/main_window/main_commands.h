// What the main window's buttons, menus, keys and the tray can do. Each command does nothing while the main window does
// not exist. UI thread only.
#pragma once

#include "contracts/play_manager.h"

#include <windows.h>

// Null while the window does not exist.
HWND main_hwnd();

// Playing and opening (transport_commands.cpp).

void play_command();
void pause_command();
void stop_command();
void previous_command();
void next_command();
void seek_forward_command();
void seek_back_command();
void volume_up_command();
void volume_down_command();
void mute_command();
void set_main_volume(int volume);
void select_play_order(play_order order);
void select_next_play_order();

// These replace the active playlist's entries and play the first.
void open_file_command();
void open_list_command();
void open_folder_command();
void open_url_command();

// Windows (window_management_commands.cpp).

void close_command();
// For callers that must not see the window end under them.
void request_close();
void minimize_command();
void toggle_small_mode();
void toggle_time_display();
void toggle_always_on_top();
void toggle_playlist_window();
void toggle_mini_player_window();
// A `menu_index` of the main window opens that menu under its button.
void show_main_menu(int menu);
void show_main_popup();
void show_library_menu();
void show_options_command();
void show_about_command();
void open_cast_window();
void open_record_window();
void open_home_page();
// The program plays no video; the button says so.
void show_video_notice();
// Tells why a control does nothing: what it needs is not installed.
void explain_missing(const wchar_t* text);
// Of the playlist window's first selected row.
void show_selected_file_info();

// The panel below the transport (panel_commands.cpp).

void toggle_eq_panel();
void show_eq_page();
void show_headphone_page();
void switch_panel_page();
// These need the full window with the panel shown, and the first four and the next two each their own page.
void toggle_eq();
void reset_eq();
void show_eq_preset_menu();
// Band 0 is the preamplifier.
void step_eq_slider(int band, bool down);
void toggle_headphone();
void reset_headphone();
void show_dsp_effect_menu();
void show_multichannel_menu();
void show_replaygain_menu();
void show_dsp_manager();
