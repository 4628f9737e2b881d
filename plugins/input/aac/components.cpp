/*
 * Static objects register the AAC input, both tag classes, the descriptive text and the file type.
 * Its patterns repeat the extensions that the input and tag classes list, so a new one belongs in
 * each place.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/aac/aac_input.h"
#include "plugins/input/aac/aac_tag.h"

namespace {

factory_component_registrar<aac_input> input_record;
factory_component_registrar<aac_tag> aac_tag_record;
factory_component_registrar<mp4_tag> mp4_tag_record;
component_info_registrar info_record(L"AAC/MP4 Decoder", L"1.2", L"VuMo AAC/MP4 Decoder (Based libfaad 2)");
file_type_registrar type_record(file_type::audio, L"AAC/MP4 File", L"*.aac;*.mp4;*.m4a");

} // namespace
