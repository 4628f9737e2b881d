/*
 * Registers the equalizer, its playback and lifecycle hooks, its menu and its information record
 * through static objects.
 */
#include "contracts/component_info.h"
#include "plugins/dsp/equalizer/equalizer10.h"
#include "plugins/dsp/equalizer/equalizer_menu.h"

namespace {

// The constructor is private, so the one instance is registered by pointer.
pointer_component_registrar<equalizer10> equalizer_record(&equalizer10::instance());
static_component_registrar<equalizer_callback> callback_record;
component_info_registrar info_record(L"Equalizer", L"1.1", L"VuMo 10 Bands Equalizer");
static_component_registrar<equalizer_lifecycle> lifecycle_record;
static_component_registrar<equalizer_menu> menu_record;

} // namespace
