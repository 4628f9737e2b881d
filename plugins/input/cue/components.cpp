/*
 * Makes the CUE expander, input and tag known to the program, with their description and the *.cue
 * file type, through static objects constructed before anything uses them by name.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/cue/cue_expander.h"
#include "plugins/input/cue/cue_input.h"
#include "plugins/input/cue/cue_tag.h"

namespace {

static_component_registrar<cue_expander> expander_record;
factory_component_registrar<cue_input> input_record;
factory_component_registrar<cue_tag> tag_record;
component_info_registrar info_record(L"CUE Sheet Parser", L"1.2", L"VuMo CUE Sheet Parser");
file_type_registrar type_record(file_type::audio, L"CUE Sheet", L"*.cue");

} // namespace
