// The components of vumo_common itself.
#include "common/audio/dsp_manager_page.h"
#include "common/audio/fir/fir_resampler.h"
#include "common/audio/playback_dsp_manager.h"
#include "common/audio/stereo_converter.h"
#include "contracts/component_info.h"
#include "contracts/module.h"

namespace {

factory_component_registrar<stereo_converter> format_converter_record;
factory_component_registrar<fir_resampler> fir_resampler_record;
component_info_registrar fir_resampler_info(L"FIR Resampler", L"1.1", L"VuMo FIR Resampler");

pointer_component_registrar dsp_manager_record(&playback_dsp_manager::instance());
static_component_registrar<dsp_manager_lifecycle> dsp_manager_hooks;
static_component_registrar<dsp_manager_page> dsp_manager_options;
component_info_registrar dsp_manager_info(L"DSP Manager", L"1.1", L"VuMo DSP Manager");

} // namespace
