/*
 * Registers the effect, its playback callback, its description and its settings page through
 * objects at namespace scope, so no function has to be called.
 */
#include "contracts/component_info.h"
#include "plugins/dsp/dshow/dshow_container.h"
#include "plugins/dsp/dshow/dshow_container_page.h"

namespace {

factory_component_registrar<dshow_container> filter_record;
static_component_registrar<dshow_container_callback> callback_record;
component_info_registrar info_record(L"DirectShow Container", L"1.2", L"VuMo DirectShow Container");
pointer_component_registrar<dshow_container_page> page_record(&dshow_container_page::instance());

} // namespace
