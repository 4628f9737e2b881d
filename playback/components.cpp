/*
 * Registers the playback components through objects at namespace scope, whose constructors run
 * without a call from elsewhere. The settings store and ReplayGain are single instances,
 * registered by address; their lifecycles load these same objects on init and save them on quit,
 * and the menu items read and set the mode on that one ReplayGain instance too.
 */
#include "common/services/table_menu_group.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "playback/advanced_page.h"
#include "playback/engine_core.h"
#include "playback/general_page.h"
#include "playback/replaygain.h"
#include "playback/retired_threads.h"
#include "playback/settings_store.h"
#include "playback/silence_trimmer.h"

namespace {

class engine_lifecycle : public static_component<app_lifecycle> {
    void on_quit() override { retired_.end_all(); }

    // Bound when the lifecycle is constructed, so on_quit does not make the first call to
    // instance().
    retired_threads& retired_ = retired_threads::instance();
};

class settings_lifecycle : public static_component<app_lifecycle> {
    void on_init() override { settings_store::instance().load(); }
    void on_quit() override { settings_store::instance().save(); }
};

class replaygain_lifecycle : public static_component<app_lifecycle> {
    void on_init() override { replaygain::instance().load(); }
    void on_quit() override { replaygain::instance().save(); }
};

template <replaygain_mode mode>
constexpr menu_item mode_item(const wchar_t* caption) {
    // The mode is a template argument, so neither lambda needs a capture. The item for track sets
    // track when run and is marked while get_mode() returns track.
    return {.caption = caption,
            .run = [] { replaygain::instance().set_mode(mode); },
            .radio_checked = [] { return replaygain::instance().get_mode() == mode; }};
}

constexpr menu_item replaygain_items[] = {
    mode_item<replaygain_mode::off>(L"Replaygain|사용하지 않음"),
    mode_item<replaygain_mode::track>(L"Replaygain|트랙 게인"),
    mode_item<replaygain_mode::album>(L"Replaygain|앨범 게인"),
};

factory_component_registrar<engine_core> core_record;
factory_component_registrar<silence_trimmer> silence_remover_record;
pointer_component_registrar<settings_store> settings_record(&settings_store::instance());
pointer_component_registrar<replaygain> replaygain_record(&replaygain::instance());
static_component_registrar<table_menu_group> replaygain_menu_record(L"Replaygain", menu_position::play_effects,
                                                                    replaygain_items);
static_component_registrar<advanced_page> advanced_page_record;
static_component_registrar<general_page> general_page_record;
static_component_registrar<replaygain_lifecycle> replaygain_lifecycle_record;
static_component_registrar<settings_lifecycle> settings_lifecycle_record;
static_component_registrar<engine_lifecycle> engine_lifecycle_record;
component_info_registrar info_record(L"Playback Core", L"1.2", L"VuMo playback Core");

} // namespace
