/*
 * Registers the equalizer's parts during static initialization: filters through a factory, since
 * each chain has its own, but the page as one shared object.
 */
#include "contracts/component_info.h"
#include "plugins/dsp/equalizer2/equalizer2_filter.h"
#include "plugins/dsp/equalizer2/equalizer2_page.h"

namespace {

factory_component_registrar<equalizer2_filter> filter_record;
static_component_registrar<band_state_loader> loader_record;
component_info_registrar info_record(L"Equalizer2(61 Bands)", L"1.1", L"VuMo 61 Bands Equalizer");
pointer_component_registrar<equalizer2_page> page_record(&equalizer2_page::instance());

} // namespace
