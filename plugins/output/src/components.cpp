/*
 * Registers the SRC resampler as a factory component, along with its name and version.
 */
#include "contracts/component_info.h"
#include "plugins/output/src/src_resampler.h"

namespace {

factory_component_registrar<src_resampler> resampler_record;
component_info_registrar info_record(L"SRC Resampler", L"1.1", L"VuMo SRC Resampler");

} // namespace
