/*
 * Static objects register the ASIO output and what belongs to it as they are constructed. The
 * release callback is given the same asio_mutex that a worker holds.
 */
#include "contracts/component_info.h"
#include "plugins/output/asio/asio_config_page.h"
#include "plugins/output/asio/asio_output.h"
#include "plugins/output/asio/asio_settings.h"

namespace {

factory_component_registrar<asio_output> output_record;
component_info_registrar info_record(asio_name, L"1.1", L"VuMo ASIO Output");
static_component_registrar<asio_settings_loader> loader_record;
static_component_registrar<device_release_callback> callback_record(asio_mutex);
static_component_registrar<asio_config_page> page_record;

} // namespace
