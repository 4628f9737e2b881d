#include "contracts/component_info.h"
#include "plugins/output/directsound/directsound_config_page.h"
#include "plugins/output/directsound/directsound_output.h"
#include "plugins/output/directsound/directsound_settings.h"
#include "plugins/output/directsound/early_device.h"

namespace {

factory_component_registrar<directsound_output> output_record;
component_info_registrar info_record(L"DirectSound", L"1.4", L"VuMo DirectSound Output");
static_component_registrar<directsound_config_page> page_record;
static_component_registrar<directsound_settings_loader> loader_record;
// After the settings, which name the device.
static_component_registrar<early_device_lifecycle> early_device_record;

} // namespace
