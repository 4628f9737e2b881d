/*
 * Connects the power manager to the player: its component, menu item, actions and event handler
 * hand their work to `power_dialog` and `power_service`. Initialisation creates the service, and
 * the later start gives it its hidden window. From then on fired events pass through the handler
 * to the service, while the menu and the actions lead to the dialog.
 */
#include "common/core/core.h"
#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/event_handler.h"
#include "contracts/module.h"
#include "contracts/power_manager.h"
#include "plugins/utility/vumo_power/power_dialog.h"
#include "plugins/utility/vumo_power/power_service.h"

#include <commctrl.h>

namespace {

class power_manager_component : public static_component<power_manager> {
public:
    bool add_event(const GUID* event_id) override {
        // A null id opens nothing, yet the answer is still true.
        if (event_id)
            power_dialog::add_event(*event_id);
        return true;
    }
    void open_dialog() override { power_dialog::open_dialog(); }
};

class power_event_handler : public static_component<event_handler> {
public:
    void on_event(event_type type, component* subject, int) override {
        // The cast to `event_def` is unchecked, so the type has to be tested first.
        if (type == event_type::event)
            power_service::instance().on_event(static_cast<event_def*>(subject));
    }
};

class power_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override {
        // The dialog's date picker and spin buttons need their window classes registered before it
        // is created.
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&classes);
        power_service::instance(); // the clock fields show the time of loading
    }
    void on_start() override { power_service::instance().start(); }
};

template <void (power_dialog::*Command)()>
void in_dialog() {
    // With no dialog open the action does nothing; it does not open one.
    if (power_dialog* dialog = power_dialog::open_one())
        (dialog->*Command)();
}

constexpr action_item power_actions[] = {
    {L"전원관리 이벤트 추가", in_dialog<&power_dialog::add_selected>},
    {L"전원관리 이벤트 삭제", in_dialog<&power_dialog::remove_selected>},
    {L"전원관리 닫기",
     [] {
         if (power_dialog* dialog = power_dialog::open_one())
             PostMessageW(dialog->hwnd, WM_CLOSE, 0, 0);
     }},
};

// The item is ticked while a quit or power-off is armed, the one sign of it in the player.
constexpr menu_item power_items[] = {
    {.caption = L"전원 관리",
     .run =
         [] {
             if (auto manager = first_component<power_manager>())
                 manager->open_dialog();
         },
     .checked = [] { return power_service::instance().is_armed(); }},
};

constexpr GUID power_set_id = make_guid("{2EABDD32-65DB-4766-B15A-30C66C4A4689}");
// Equal to the dialog's `key_scope` in power_dialog.cpp; change both together, or the actions and
// the dialog name different scopes.
constexpr GUID power_scope = make_guid("{AD9C7481-AFDF-47CF-8926-D4296063D574}");

static_component_registrar<power_manager_component> manager_record;
static_component_registrar<power_event_handler> handler_record;
static_component_registrar<power_lifecycle> lifecycle_record;
static_component_registrar<table_menu_group> menu_record(L"Power Manager", menu_position::file_tools, power_items);
static_component_registrar<table_action_set> action_record(power_set_id, power_scope, power_actions);
component_info_registrar info(L"Power Manager", L"1.1", L"VuMo Power Manager");

} // namespace
