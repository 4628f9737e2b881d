/*
 * Makes the library known to the program through file-level objects whose constructors register
 * it, so nothing here is called by name. One library_store is shared: it is registered itself and
 * handed to the service that loads and saves it and to the options page that rebuilds it. The
 * windows' actions and menus are registered beside it without being given the store.
 */
#include "contracts/component_info.h"
#include "library/library_menu.h"
#include "library/library_page.h"
#include "library/library_service.h"
#include "library/library_store.h"
#include "library/windows/album_list_window.h"
#include "library/windows/bind_folder_window.h"
#include "library/windows/favorite_album_menus.h"
#include "library/windows/favorite_album_window.h"
#include "library/windows/favorite_stations.h"
#include "library/windows/radio_directory_actions.h"
#include "library/windows/search_window.h"

namespace {

// Must stay above the registrars that take it: objects in one file are constructed from top to
// bottom and destroyed in reverse, so the store exists before them and outlives them.
library_store store;

component_info_registrar info(L"Library Manager", L"1.3", L"VuMo Library Manager");
pointer_component_registrar<library_store> store_record(&store);
static_component_registrar<library_service> service(store);
static_component_registrar<library_page> page(store);
static_component_registrar<library_menu> menu;

static_component_registrar<album_list_actions> album_list_action_set;
component_info_registrar album_list_info(L"Album List Manager", L"1.0", L"VuMo Album List Manager");
static_component_registrar<favorite_radio_actions> favorite_radio_action_set;
// The same menu class is registered twice, and the mode given to the constructor tells opening
// from appending.
static_component_registrar<favorite_radio_menu> favorite_radio_open_menu(favorites_menu_mode::open);
static_component_registrar<favorite_radio_menu> favorite_radio_add_menu(favorites_menu_mode::append);
static_component_registrar<favorite_album_actions> favorite_album_action_set;
static_component_registrar<favorite_album_menu> favorite_album_open_menu(favorites_menu_mode::open);
static_component_registrar<favorite_album_menu> favorite_album_append_menu(favorites_menu_mode::append);
static_component_registrar<new_favorite_album_menu> new_favorite_album_menu_record;
static_component_registrar<search_window_actions> search_action_set;
component_info_registrar search_info(L"Search Library", L"1.2", L"VuMo Search Library Manager");
static_component_registrar<bind_folder_menu> bind_folder_open_menu(favorites_menu_mode::open);
static_component_registrar<bind_folder_menu> bind_folder_add_menu(favorites_menu_mode::append);
component_info_registrar bind_folder_info(L"Bind Folder Manager", L"1.2", L"VuMo Bind Folder Manager");
static_component_registrar<bind_folder_actions> bind_folder_action_set;
static_component_registrar<icecast_directory_actions> icecast_action_set;
static_component_registrar<shoutcast_directory_actions> shoutcast_action_set;
static_component_registrar<ranking_directory_actions> ranking_action_set;

} // namespace
