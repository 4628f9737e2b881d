/*
 * Registers the S/PDIF output with its settings loader, its config page and a release callback
 * tied to the device mutex, each through an object at namespace scope.
 */
#include "contracts/component_info.h"
#include "plugins/output/spdif/spdif_config_page.h"
#include "plugins/output/spdif/spdif_output.h"
#include "plugins/output/spdif/spdif_settings.h"

namespace {

factory_component_registrar<spdif_output> output_record;
static_component_registrar<spdif_settings_loader> loader_record;
static_component_registrar<device_release_callback> callback_record(spdif_mutex);
component_info_registrar info_record(L"Spdif PassThrough", L"3.1", L"VuMo Spdif PassThrough");
static_component_registrar<spdif_config_page> page_record;

} // namespace
