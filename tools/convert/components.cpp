/*
 * Registers the converter's parts with the host through static objects: its menu entry, actions,
 * completion event, information record and lifecycle hook. The hook loads the shared conversion
 * chain at start and clears it at quit; saving is left to the chain dialog.
 */
#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/event_def.h"
#include "contracts/module.h"
#include "tools/convert/convert_dsp_chain.h"
#include "tools/convert/convert_window.h"

namespace {

class convert_dsp_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_init() override { conversion_chain().load(); }
    void on_quit() override { conversion_chain().clear(); }
};

constexpr auto convert_actions = action_items_of<convert_commands>();

// The entry is disabled while a convert window is open, and otherwise opens one on the playlist's
// selection.
constexpr menu_item convert_items[] = {
    {.caption = L"변환 / 시디리핑",
     .run = [](const std::vector<list_info*>& selection) { convert_window::open_window(selection); },
     .disabled = [] { return convert_window::open_one() != nullptr; }},
};

constexpr GUID convert_set_id = make_guid("{CB732B90-A556-46C7-B7DB-76B790142969}");
constexpr GUID convert_scope = make_guid("{95AB8F21-C343-42BE-9A8D-38629FABB6EC}");

static_component_registrar<convert_dsp_lifecycle> lifecycle_record;
// announce_completion looks this event up by the same identifier, written out again in
// convert_dialogs.cpp. Change both together, or a finished run fires nothing.
static_component_registrar<constant_event_def> complete_event(make_guid("{A92C1B48-AF53-4F2F-8DA8-0FBB1DCE09A2}"),
                                                              L"변환(시디리핑)이 자동 완료될 때");
static_component_registrar<table_menu_group> convert_menu(L"Convert", menu_position::playlist, convert_items);
static_component_registrar<table_action_set> convert_action_record(convert_set_id, convert_scope, convert_actions);
component_info_registrar info_record(L"Convert/CDRip Manager", L"1.4", L"VuMo Convert/CDRip Manager");

} // namespace
