/*
 * Registers the ReplayGain scanner with the program through static objects, which do their work as
 * they are constructed: an event for a finished scan, a set of actions, two playlist menu entries
 * and the component's description. The menu entries pass the selected rows straight on to
 * `replaygain_scanner`.
 */
#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/component_info.h"
#include "contracts/event_def.h"
#include "contracts/module.h"
#include "tools/replaygain/replaygain_scanner.h"

namespace {

// Built from the table that the window's buttons also run from, so a change there reaches both.
constexpr auto scanner_actions = action_items_of<scanner_commands>();

constexpr menu_item scanner_items[] = {
    {.caption = L"정규화(Replaygain)|트랙/앨범 검사",
     .run = [](const std::vector<list_info*>& selection) { replaygain_scanner::open_window(selection); },
     .disabled = [] { return replaygain_scanner::open_one() != nullptr; }},
    {.caption = L"정규화(Replaygain)|Replaygain 태그 지우기",
     .run = [](const std::vector<list_info*>& selection) { replaygain_scanner::remove_tags(selection); }},
};

constexpr GUID scanner_set_id = make_guid("{64F12826-02D7-485D-8193-B6BCB077D330}");
constexpr GUID scanner_scope = make_guid("{8E171CCE-A88F-405B-B44C-5DDC285B63B4}");

// `announce_scan` finds the event by this GUID, so the two must stay equal.
static_component_registrar<constant_event_def> scan_event(make_guid("{463FA225-03C5-428F-869B-632B9984204D}"),
                                                          L"Replaygain 검사가 자동 완료될 때");
static_component_registrar<table_action_set> scanner_action_record(scanner_set_id, scanner_scope, scanner_actions);
static_component_registrar<table_menu_group> scanner_menu(L"Replaygain_Scanner", menu_position::playlist,
                                                          scanner_items);
component_info_registrar info_record(L"Replaygain Scanner", L"3.1", L"VuMo Replaygain Scanner");

} // namespace
