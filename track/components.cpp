/*
 * Makes the track tools known to the program: four extractors, and the menus, actions and
 * component information of the splitter and the editor. All of it happens in the constructors of
 * namespace-scope objects. A menu entry opens its window, from the file tools with an empty path
 * and from the playlist with the path of the first selected row. The actions come from the command
 * tables of the two windows.
 */
#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/component_info.h"
#include "contracts/module.h"
#include "track/aac_extractor.h"
#include "track/ac3_extractor.h"
#include "track/mpeg_extractor.h"
#include "track/ogg_extractor.h"
#include "track/splitter_window.h"
#include "track/track_edit_window.h"

namespace {

// The registrars have static storage, so their constructors do the registering and no code has to
// name them again.
factory_component_registrar<aac_extractor> aac_record;
factory_component_registrar<ac3_extractor> ac3_record;
factory_component_registrar<mpeg_extractor> mpeg_record;
factory_component_registrar<ogg_extractor> ogg_record;

// The tables are constexpr, so they are complete before the registrars below are constructed, and
// they last as long as the program.
constexpr menu_item splitter_file_items[] = {
    {L"트랙 관리|추출", [] { splitter_window::open_window(L"", false); }},
};
constexpr menu_item splitter_playlist_items[] = {
    {L"트랙 관리|추출",
     [](const std::vector<list_info*>& selection) {
         // Calling front() on an empty selection is undefined, so that case gets the empty path;
         // of several selected rows only the first counts.
         splitter_window::open_window(selection.empty() ? L"" : selection.front()->path, false);
     }},
};

// Actions run on the open window, and do nothing while it is closed.
constexpr auto splitter_actions = action_items_of<splitter_commands>();
constexpr auto editor_actions = action_items_of<track_edit_commands>();

constexpr GUID splitter_set_id = make_guid("{8BB7B8D6-E732-4121-92CF-6E6E95532349}");
constexpr GUID splitter_scope = make_guid("{40C2FE80-BD00-43B1-8558-A1157D24E849}");

static_component_registrar<table_menu_group> splitter_file_menu(L"Track Splitter", menu_position::file_tools,
                                                                splitter_file_items);
static_component_registrar<table_menu_group> splitter_playlist_menu(L"Track Splitter2", menu_position::playlist,
                                                                    splitter_playlist_items);
static_component_registrar<table_action_set> splitter_action_record(splitter_set_id, splitter_scope, splitter_actions);
component_info_registrar splitter_info(L"Track Splitter", L"1.1", L"VuMo Track Splitter");

constexpr menu_item editor_file_items[] = {
    {L"트랙 관리|편집", [] { track_edit_window::open_window(L""); }},
};
constexpr menu_item editor_playlist_items[] = {
    {L"트랙 관리|편집",
     [](const std::vector<list_info*>& selection) {
         track_edit_window::open_window(selection.empty() ? L"" : selection.front()->path);
     }},
};

constexpr GUID editor_set_id = make_guid("{4442B932-D1C3-4B03-AD7D-71AB9D3A9354}");
constexpr GUID editor_scope = make_guid("{E6AC5E49-EFAF-482B-B6AA-F748D9ED95FD}");

static_component_registrar<table_menu_group> editor_file_menu(L"Track Edit", menu_position::file_tools,
                                                              editor_file_items);
static_component_registrar<table_menu_group> editor_playlist_menu(L"Track Edit2", menu_position::playlist,
                                                                  editor_playlist_items);
component_info_registrar editor_info(L"Track Edit", L"1.1", L"VuMo Track Edit");
static_component_registrar<table_action_set> editor_action_record(editor_set_id, editor_scope, editor_actions);

} // namespace
