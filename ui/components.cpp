#include "contracts/module.h"
#include "ui/main_window/playback_reports.h"
#include "ui/main_window/snapper.h"
#include "ui/mini_player/mini_player_components.h"
#include "ui/playlist/list_view_source.h"
#include "ui/playlist/queue_dialog.h"

namespace {

static_component_registrar<snapper> snapper_registrar;

static_component_registrar<mini_player_lifecycle> mini_lifecycle;
static_component_registrar<mini_player_listener> mini_listener;
static_component_registrar<reporting_play_callback> mini_play_callback(mini_player_id);
static_component_registrar<reporting_stream_listener> mini_stream_listener(mini_player_id);
static_component_registrar<table_menu_group> mini_sort_menu(L"Standard Miniplay2", menu_position::miniplayer,
                                                            mini_sort_items);
static_component_registrar<table_menu_group> mini_row_menu(L"Standard Miniplay1", menu_position::miniplayer,
                                                           mini_row_items);
static_component_registrar<table_menu_group> mini_add_menu(L"Standard Miniplay Add", menu_position::miniplayer_add,
                                                           mini_add_items);
static_component_registrar<table_menu_group> mini_delete_menu(L"Standard Miniplay Del", menu_position::miniplayer_del,
                                                              mini_delete_items);
static_component_registrar<list_view_source> mini_view_source(mini_player_id);
static_component_registrar<list_view_source> main_view_source(main_player_id);
static_component_registrar<queue_dialog_actions> queue_actions;

} // namespace
