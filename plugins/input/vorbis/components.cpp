/*
 * Registers the Vorbis input, tag and chain expander, the module's description and the Ogg Vorbis
 * file type through namespace-scope objects, whose construction does the work without a call from
 * here.
 */
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/vorbis/ogg_chain_expander.h"
#include "plugins/input/vorbis/vorbis_input.h"
#include "plugins/input/vorbis/vorbis_tag.h"

namespace {

factory_component_registrar<vorbis_input> input_record;
factory_component_registrar<vorbis_tag> tag_record;
static_component_registrar<ogg_chain_expander> expander_record;
component_info_registrar info_record(L"Vorbis Decoder", L"2.2", L"Ogg Vorbis Decoder (Based Xiph.Org libvorbis)");
file_type_registrar type_record(file_type::audio, L"Ogg Vorbis", L"*.ogg;*.oga");

} // namespace
