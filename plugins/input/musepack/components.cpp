/*
 * Registers the Musepack input, its tag, their description and the file patterns through objects
 * at namespace scope, so that no function here has to be called.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/musepack/mpc_input.h"
#include "plugins/input/musepack/mpc_tag.h"

namespace {

factory_component_registrar<mpc_input> input_record;
factory_component_registrar<mpc_tag> tag_record;
component_info_registrar info_record(L"Musepack MpegPlus Decoder", L"1.2",
                                     L"VuMo Musepack MpegPlus Decoder (Based libmpcdec)");
file_type_registrar type_record(file_type::audio, L"Musepack MpegPlus", L"*.mpc;*.mpp;*.mp+");

} // namespace
