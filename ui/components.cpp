/*
 * Registers this library's components by defining one static registrar object for each. The
 * objects are constructed from top to bottom within this file and destroyed in reverse, but C++
 * fixes no order between them and the static objects of other source files. Where a class is
 * registered more than once, the arguments in parentheses tell its components apart: a table, a
 * player's id or a page's title.
 */
#include "contracts/module.h"
#include "ui/dialogs/find_dialog.h"
#include "ui/main_window/main_window_component.h"
#include "ui/main_window/playback_reports.h"
#include "ui/main_window/snapper.h"
#include "ui/main_window/standard_menus.h"
#include "ui/main_window/system_tray.h"
#include "ui/main_window/window_actions.h"
#include "ui/mini_player/mini_player_components.h"
#include "ui/options/display_page.h"
#include "ui/options/file_types_page.h"
#include "ui/options/general_page.h"
#include "ui/options/options_dialog.h"
#include "ui/options/plugin_list_page.h"
#include "ui/options/update_page.h"
#include "ui/options/update_prompt.h"
#include "ui/playlist/list_view_source.h"
#include "ui/playlist/queue_dialog.h"

namespace {

// Three sets of one class that differ only in their table. The sets of the options and of the find
// dialog have classes of their own and are registered further down.
static_component_registrar<table_action_set> main_action_set(main_window_actions());
static_component_registrar<table_action_set> playlist_action_set(playlist_window_actions());
static_component_registrar<table_action_set> mini_action_set(mini_player_actions());

// The play callback and the stream listener are registered again below with mini_player_id, so a
// change to either class acts on both players.
static_component_registrar<main_player_listener> main_listener;
static_component_registrar<reporting_play_callback> main_play_callback(main_player_id);
static_component_registrar<reporting_stream_listener> main_stream_listener(main_player_id);

// These functions run during static initialization. They must not rely on static objects of other
// source files, which may not have been constructed yet.
static_component_registrar<table_menu_group> file_open_group(standard_file_open_menu());
static_component_registrar<table_menu_group> file_tool_group(standard_file_tool_menu());
static_component_registrar<table_menu_group> file_exit_group(standard_file_exit_menu());
static_component_registrar<table_menu_group> playback_group(standard_playback_menu());
static_component_registrar<table_menu_group> view_group(standard_view_menu());
static_component_registrar<table_menu_group> option_group(standard_option_menu());
static_component_registrar<table_menu_group> help_group(standard_help_menu());
static_component_registrar<table_menu_group> playlist_tool_group(standard_playlist_tool_menu());
static_component_registrar<table_menu_group> playlist_sort_group(standard_playlist_sort_menu());
static_component_registrar<table_menu_group> playlist_edit_group(standard_playlist_edit_menu());
static_component_registrar<table_menu_group> playlist_add_group(standard_playlist_add_menu());
static_component_registrar<table_menu_group> playlist_del_group(standard_playlist_del_menu());
static_component_registrar<table_menu_group> playlist_operation_group(standard_playlist_operation_menu());

// No code refers to the registrars by name, and the unnamed namespace hides them from other files:
// a new component needs only a definition here.
static_component_registrar<main_window_component> main_window_registrar;

static_component_registrar<display_page> display_page_registrar;
static_component_registrar<options_action_set> options_actions;
// One page class serves the overview and the seven kinds of plugin below it; the constructor's
// argument alone decides which page an object is.
static_component_registrar<plugin_list_page> plugin_overview(plugin_list_page::overview);
static_component_registrar<plugin_list_page> stream_plugins(L"Stream");
static_component_registrar<plugin_list_page> input_plugins(L"Input");
static_component_registrar<plugin_list_page> output_plugins(L"Output");
static_component_registrar<plugin_list_page> effect_plugins(L"Effect");
static_component_registrar<plugin_list_page> filter_plugins(L"Filter");
static_component_registrar<plugin_list_page> fft_plugins(L"FFT");
static_component_registrar<plugin_list_page> other_plugins(L"Others");
static_component_registrar<file_types_page> file_types_page_registrar;
static_component_registrar<general_page> general_page_registrar;
static_component_registrar<update_page> update_page_registrar;
static_component_registrar<start_up_version_check> version_check_at_start;
static_component_registrar<find_dialog_actions> find_actions;

static_component_registrar<snapper> snapper_registrar;

static_component_registrar<mini_player_lifecycle> mini_lifecycle;
static_component_registrar<mini_player_listener> mini_listener;
static_component_registrar<reporting_play_callback> mini_play_callback(mini_player_id);
static_component_registrar<reporting_stream_listener> mini_stream_listener(mini_player_id);
// Unlike the standard groups above, the mini player's are put together here from a name, a
// position and an item table. The sort and row groups share one position, while adding and
// deleting have a position each.
static_component_registrar<table_menu_group> mini_sort_menu(L"Standard Miniplay2", menu_position::miniplayer,
                                                            mini_sort_items);
static_component_registrar<table_menu_group> mini_row_menu(L"Standard Miniplay1", menu_position::miniplayer,
                                                           mini_row_items);
static_component_registrar<table_menu_group> mini_add_menu(L"Standard Miniplay Add", menu_position::miniplayer_add,
                                                           mini_add_items);
static_component_registrar<table_menu_group> mini_delete_menu(L"Standard Miniplay Del", menu_position::miniplayer_del,
                                                              mini_delete_items);
// Two view sources of one class are registered, so code that looks for one has to ask which list
// it stands for, as the find dialog does with is_main_list().
static_component_registrar<list_view_source> mini_view_source(mini_player_id);
static_component_registrar<list_view_source> main_view_source(main_player_id);
static_component_registrar<queue_dialog_actions> queue_actions;

// The tray is not made by its registrar: main_tray() supplies the object and only its address is
// passed on. Other code that calls main_tray() thus works with the registered object, which has to
// outlive its registration.
pointer_component_registrar<system_tray> tray_registrar(&main_tray());
static_component_registrar<tray_play_callback> tray_callback;
static_component_registrar<tray_lifecycle> tray_start_and_exit;

} // namespace
