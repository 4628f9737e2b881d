/*
 * Registers the MPEG input, its tag and their descriptions through objects at namespace scope, so
 * no function here has to be called.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "contracts/mpeg_decoder.h"
#include "plugins/input/mpeg/mpeg_input.h"
#include "plugins/input/mpeg/mpeg_tag.h"

namespace {

// Only a name to choose by: it holds no decoding code, and mpeg_input makes its decoder without
// it.
struct mpg123_choice : static_component<mpeg_decoder> {
    bool is_hidden() override { return false; }
    const wchar_t* get_name() override { return L"mpg123"; }
};

factory_component_registrar<mpeg_input> input_record;
factory_component_registrar<mpeg_tag> tag_record;
static_component_registrar<mpg123_choice> choice_record;
component_info_registrar info_record(L"MPEG Audio Decoder", L"1.0", L"VuMo MPEG Audio Decoder (Based libmpg123)");
file_type_registrar type_record(file_type::audio, L"MPEG Audio", L"*.mp3;*.mp2");

} // namespace
