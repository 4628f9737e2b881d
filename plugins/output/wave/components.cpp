/*
 * Registers the waveOut output with its description, its config page and its settings loader, each
 * through an object at namespace scope.
 */
#include "contracts/component_info.h"
#include "plugins/output/wave/wave_config_page.h"
#include "plugins/output/wave/wave_output.h"
#include "plugins/output/wave/wave_settings.h"

namespace {

factory_component_registrar<wave_output> output_record;
component_info_registrar info_record(wave_name, L"1.2", L"VuMo WaveOut Output");
static_component_registrar<wave_config_page> page_record;
static_component_registrar<wave_settings_loader> loader_record;

} // namespace
