#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "session/player_tap.h"
#include "session/session_settings.h"

// The session manager, the engine and its capture listener register beside their classes.
namespace {

class settings_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_init() override { load_session_settings(); }
    void on_quit() override { save_session_settings(); }
};

static_component_registrar<settings_lifecycle> lifecycle_record;
static_component_registrar<player_tap> main_tap_record(true);
static_component_registrar<player_tap> mini_tap_record(false);
component_info_registrar info_record(L"VuMo Broadcast & Record", L"1.0", L"방송 및 녹음");

} // namespace
