/*
 * Static objects register the DirectSound output, its information, configuration page and settings
 * loader, and the lifecycle component that warms up the audio stack. They do so as they are
 * constructed, in the order they stand here.
 */
#include "contracts/component_info.h"
#include "plugins/output/directsound/audio_warm_up.h"
#include "plugins/output/directsound/directsound_config_page.h"
#include "plugins/output/directsound/directsound_output.h"
#include "plugins/output/directsound/directsound_settings.h"

namespace {

factory_component_registrar<directsound_output> output_record;
component_info_registrar info_record(L"DirectSound", L"1.4", L"VuMo DirectSound Output");
static_component_registrar<directsound_config_page> page_record;
static_component_registrar<directsound_settings_loader> loader_record;
static_component_registrar<audio_warm_up_lifecycle> warm_up_record;

} // namespace
