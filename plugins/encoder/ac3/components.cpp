#include "contracts/component_info.h"
#include "plugins/encoder/ac3/ac3_writer.h"
#include "plugins/encoder/family/bitrate_page.h"

namespace {

factory_component_registrar<ac3_writer> writer_record;
bitrate_page_records page_records(L"AC3", ac3_bitrates);
component_info_registrar info_record(L"AC3 Encoder", L"1.6", L"VuMo AC3 Encoder(Based ffmpeg)");

} // namespace
