/*
 * Registers the input, the tag, the component's description and its file type through objects at
 * namespace scope, whose constructors run during static initialization.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/wma/wma_input.h"
#include "plugins/input/wma/wma_tag.h"

namespace {

factory_component_registrar<wma_input> input_record;
factory_component_registrar<wma_tag> tag_record;
component_info_registrar info_record(L"WMA Decoder", L"1.3", L"VuMo WMA Decoder");
file_type_registrar type_record(file_type::audio, L"Windows Media Audio", L"*.wma;*.asf");

} // namespace
