/*
 * Registers the tag manager with the player: a playlist menu entry that opens its window for the
 * selected entries, a set of actions built from tag_manager_commands, and the event for an
 * automatic edit that has finished. The registrar objects do this as they are constructed, from
 * tables that are fixed at compile time.
 */
#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/component_info.h"
#include "contracts/event_def.h"
#include "contracts/module.h"
#include "plugins/utility/vumo_manager_tag/tag_manager.h"

namespace {

constexpr menu_item playlist_items[] = {
    {L"태그 관리|편집", [](const std::vector<list_info*>& selection) { tag_manager::open_window(selection); }},
};

constexpr auto actions = action_items_of<tag_manager_commands>();

constexpr GUID action_set_id = make_guid("{7042B616-2270-41B9-8931-403F020774DA}");

static_component_registrar<table_menu_group> menu_record(L"Tag Manager", menu_position::playlist, playlist_items);
static_component_registrar<table_action_set> action_record(action_set_id, tag_manager_scope, actions);
static_component_registrar<constant_event_def> done_event(tag_edit_done_event_id, L"태그 편집이 자동 완료될 때");
component_info_registrar info(L"Advanced Tag Manager", L"1.1", L"VuMo Advanced Tag Manager");

} // namespace
