/*
 * Connects the multichannel engine and its window to the player. The registered objects pass menu
 * clicks, start and quit of the program, and start and stop of tracks on to the one `engine`,
 * which holds the state; its enabled flag is loaded at start and stored on quit.
 */
#include "common/core/core.h"
#include "common/services/table_menu_group.h"
#include "contracts/app_lifecycle.h"
#include "contracts/play_callback.h"
#include "plugins/dsp/multichannel/multichannel_dsp.h"
#include "plugins/dsp/multichannel/multichannel_window.h"

namespace {

// Defined ahead of the registrars because initialization runs from top to bottom and
// `engine_record` takes its address.
multichannel_dsp& engine = multichannel_dsp::instance();

constexpr menu_item menu_items[] = {
    {.caption = L"Multi-Channel|사용",
     .run = [] { engine.set_enabled(!engine.is_enabled()); },
     .checked = [] { return engine.is_enabled(); }},
    {L"Multi-Channel|설정", [] { multichannel_window::instance().open(); }},
};

class multichannel_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override {
        // The settings go in before the engine is enabled, so that it starts out with the user's
        // choices.
        engine.set_settings(user_choices::load().to_settings());
        engine.set_enabled(load_enabled());
    }
    void on_main_window_destroy() override { multichannel_window::instance().destroy(); }
    void on_quit() override { store_enabled(engine.is_enabled()); }
};

class multichannel_callback : public static_component<play_callback> {
public:
    play_manager* get_player() override { return core::get_player(true); }
    void on_track_start(const playback_thread*, const list_info&, bool track_changed) override {
        // Only a start that is not reported as a change of track restarts the session; a track
        // change leaves it running.
        if (!track_changed)
            engine.restart_session();
    }
    void on_track_stop(const playback_thread*, const list_info&, stop_reason) override {
        // Dynamic range compression is switched off in the engine at each stop, so it does not
        // carry over to the next track.
        engine.set_drc(false);
        multichannel_window::instance().report_stop();
    }
};

pointer_component_registrar<multichannel_dsp> engine_record(&engine);
static_component_registrar<table_menu_group> menu_record(L"Multi-Channel", menu_position::play_effects, menu_items);
static_component_registrar<multichannel_lifecycle> lifecycle_record;
static_component_registrar<multichannel_callback> callback_record;

} // namespace
