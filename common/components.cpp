// The components of vumo_common itself.
#include "common/audio/dsp_manager_page.h"
#include "common/audio/fir/fir_resampler.h"
#include "common/audio/playback_dsp_manager.h"
#include "common/audio/stereo_converter.h"
#include "common/services/actions_page.h"
#include "common/services/event_bridges.h"
#include "common/services/event_dispatcher.h"
#include "common/services/hotkey_page.h"
#include "common/services/key_bindings.h"
#include "common/services/key_services.h"
#include "common/services/media_keys.h"
#include "common/services/menu_page.h"
#include "common/services/popup_menu_manager.h"
#include "contracts/component_info.h"
#include "contracts/module.h"

namespace {

// Objects at namespace scope in one file are initialised from top to bottom and destroyed from
// bottom to top, so an entry may lean on one above it but not on one below. This record names only
// a type and is given no object.
factory_component_registrar<stereo_converter> format_converter_record;
factory_component_registrar<fir_resampler> fir_resampler_record;
component_info_registrar fir_resampler_info(L"FIR Resampler", L"1.1", L"VuMo FIR Resampler");

// instance() is called while static objects are still being initialised, so playback_dsp_manager
// must be able to come up that early, without the records below. The record gets the address of
// that one object, where the two factory records above name just a type.
pointer_component_registrar dsp_manager_record(&playback_dsp_manager::instance());
static_component_registrar<dsp_manager_lifecycle> dsp_manager_hooks;
static_component_registrar<dsp_manager_page> dsp_manager_options;
component_info_registrar dsp_manager_info(L"DSP Manager", L"1.1", L"VuMo DSP Manager");

player_event_registrars event_records;
pointer_component_registrar event_manager_record(&event_dispatcher::instance());
static_component_registrar<event_handler_collector> event_manager_hooks;
component_info_registrar event_manager_info(L"Event Manager", L"1.0", L"VuMo Event Manager");
// The player id is all that tells this bridge from the next one of the same type, and the two
// playback bridges are paired the same way. The stream bridge takes no id.
static_component_registrar<player_event_bridge> main_player_bridge(main_player_id);
static_component_registrar<player_event_bridge> mini_player_bridge(mini_player_id);
static_component_registrar<playback_event_bridge> main_playback_bridge(main_player_id);
static_component_registrar<playback_event_bridge> mini_playback_bridge(mini_player_id);
static_component_registrar<stream_event_bridge> stream_bridge;

pointer_component_registrar media_keys_record(&media_keys::instance());
static_component_registrar<media_keys_lifecycle> media_keys_hooks;

// The menu manager is registered by its type, while the action manager below it is one existing
// object, key_bindings, registered by its address.
factory_component_registrar<popup_menu_manager> menu_manager_record;
pointer_component_registrar action_manager_record(&key_bindings::instance());
static_component_registrar<key_services> key_services_hooks;
static_component_registrar<menu_page> menu_options;
static_component_registrar<hotkey_page> hotkey_options;
static_component_registrar<actions_page> actions_options;
component_info_registrar menu_manager_info(L"Menu Manager", L"1.0", L"VuMo Menu Manager");
component_info_registrar hotkey_manager_info(L"Hotkey Manager", L"1.0", L"VuMo Hotkey Manager");
component_info_registrar action_manager_info(L"Action Manager", L"1.0", L"VuMo Action Manager");

} // namespace
