/*
 * Defines the static objects whose constructors register the playlist module's parts as it loads.
 * Two players come first; the service is given both, while the two menus work on the main one. The
 * format readers and the file types they belong to follow as two parallel lists.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "contracts/module.h"
#include "playlist/formats/asx.h"
#include "playlist/formats/m3u.h"
#include "playlist/formats/pls.h"
#include "playlist/formats/vpl.h"
#include "playlist/formats/wpl.h"
#include "playlist/player.h"
#include "playlist/playlist_menus.h"
#include "playlist/playlist_service.h"

namespace {

// The players have to stay above the registrars: objects of one source file are constructed from
// top to bottom and destroyed in reverse, so they outlive the registrars that refer to them.
player main_player(main_player_id);
player mini_player(mini_player_id);

component_info_registrar info(L"Playlist Manager", L"1.2", L"VuMo playlist Manager");
pointer_component_registrar<player> main_player_registrar(&main_player);
pointer_component_registrar<player> mini_player_registrar(&mini_player);
static_component_registrar<playlist_service> service(main_player, mini_player);

static_component_registrar<playlist_send_menu> send_menu(main_player);
static_component_registrar<playlist_switch_menu> switch_menu(main_player);

static_component_registrar<wpl_reader> wpl;
static_component_registrar<pls_reader> pls;
static_component_registrar<m3u_reader> m3u;
static_component_registrar<asx_reader> asx;
static_component_registrar<vpl_expander> vpl;

file_type_registrar wpl_type(file_type::playlist, L"WPL Playlist", L"*.wpl");
file_type_registrar pls_type(file_type::playlist, L"PLS Playlist", L"*.pls");
// One reader and one record serve both extensions.
file_type_registrar m3u_type(file_type::playlist, L"M3U Playlist", L"*.m3u;*.m3u8");
file_type_registrar asx_type(file_type::playlist, L"ASX Playlist", L"*.asx");
file_type_registrar vpl_type(file_type::playlist, L"VuMo Playlist", L"*.ipl;*.vpl");

} // namespace
