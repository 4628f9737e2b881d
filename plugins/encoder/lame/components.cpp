/*
 * Static objects register the MP3 writer, the pages for its bit rate table and the component's
 * descriptive text.
 */
#include "contracts/component_info.h"
#include "plugins/encoder/family/bitrate_page.h"
#include "plugins/encoder/lame/lame_writer.h"

namespace {

factory_component_registrar<lame_writer> writer_record;
bitrate_page_records page_records(L"LAME MP3", lame_bitrates);
component_info_registrar info_record(L"LAME MP3 Encoder", L"1.6", L"VuMo MP3 Encoder(Based LAME)");

} // namespace
