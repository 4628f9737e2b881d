/*
 * Registers the TTA input, tag and writer, with one description for the decoder and one for the
 * encoder, through objects at namespace scope, so that no function here has to be called.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/tta/tta_input.h"
#include "plugins/input/tta/tta_tag.h"
#include "plugins/input/tta/tta_writer.h"

namespace {

factory_component_registrar<tta_input> input_record;
factory_component_registrar<tta_tag> tag_record;
component_info_registrar decoder_info_record(L"TTA Decoder", L"1.1", L"TTA Audio Decoder");
file_type_registrar type_record(file_type::audio, L"TTA (The True Audio)", L"*.tta");
factory_component_registrar<tta_writer> writer_record;
component_info_registrar encoder_info_record(L"TTA Encoder", L"1.6", L"VuMo TTA Encoder");

} // namespace
