/*
 * Ties the utility entries to the player: one component loads them at start, a menu group lists
 * them and runs the chosen one, and an options page edits them. Menu and page share the list
 * behind `utility_entries()`, which is empty until `on_init` fills it.
 */
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "plugins/utility/vumo_utility/utility_entries.h"
#include "plugins/utility/vumo_utility/utility_launch.h"
#include "plugins/utility/vumo_utility/utility_page.h"

#include <string>

namespace {

class utility_menu : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"Utility Menu"; }
    menu_position get_menu_position() override { return menu_position::playlist; }
    int get_count() override { return static_cast<int>(utility_entries().size()); }
    void get_caption(int index, const wchar_t** caption) override {
        if (index < 0 || index >= get_count()) {
            *caption = nullptr;
            return;
        }
        // The caller gets a pointer into `caption_`, so the text holds only until the next caption
        // is asked for.
        caption_ = L"유틸리티|" + utility_entries()[index].name;
        *caption = caption_.c_str();
    }
    void execute(int index, const std::vector<list_info*>& selection) override {
        if (index < 0 || index >= get_count() || selection.empty() || !selection.front())
            return;
        // Only the first selected track is used, however many are selected.
        run_entry(utility_entries()[index].target, *selection.front());
    }
    bool is_dynamic() override { return true; }

private:
    std::wstring caption_;
};

class utility_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override { utility_entries() = load_entries(); }
};

static_component_registrar<utility_menu> menu_record;
static_component_registrar<utility_lifecycle> lifecycle_record;
static_component_registrar<utility_page> page_record;
component_info_registrar info(L"Utility", L"1.0", L"VuMo Utility");

} // namespace
