#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/menu_group.h"
#include "contracts/session_manager.h"
#include "session/player_tap.h"
#include "session/session_settings.h"

// The session manager, the engine and its capture listener register beside their classes.
namespace {

class settings_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_init() override { load_session_settings(); }
    void on_quit() override { save_session_settings(); }
};

// "녹음" in the file menu.
class record_menu final : public static_component<menu_group> {
public:
    const wchar_t* get_name() override { return L"Record"; }
    menu_position get_menu_position() override { return menu_position::file_tools; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override {
        if (index == 0)
            *caption = L"녹음";
    }
    void execute(int, const std::vector<list_info*>&) override {
        if (const auto manager = first_component<session_manager>())
            manager->open_record_window();
    }
};

static_component_registrar<settings_lifecycle> lifecycle_record;
static_component_registrar<record_menu> record_menu_record;
static_component_registrar<player_tap> main_tap_record(true);
static_component_registrar<player_tap> mini_tap_record(false);
component_info_registrar info_record(L"VuMo Broadcast & Record", L"1.0", L"방송 및 녹음");

} // namespace
