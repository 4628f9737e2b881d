#include "contracts/component_info.h"
#include "contracts/module.h"
#include "plugins/encoder/ac3/ac3_writer.h"
#include "plugins/encoder/family/bitrate_page.h"

namespace {

factory_component_registrar<ac3_writer> writer_record;
static_component_registrar<bitrate_page> file_page_record(L"AC3 File", writer_use::file, ac3_settings, ac3_kbps,
                                                          ac3_default_index);
static_component_registrar<bitrate_page> record_page_record(L"AC3 Record", writer_use::record, ac3_settings, ac3_kbps,
                                                            ac3_default_index);
static_component_registrar<bitrate_page> cast_page_record(L"AC3 Cast", writer_use::cast, ac3_settings, ac3_kbps,
                                                          ac3_default_index);
component_info_registrar info_record(L"AC3 Encoder", L"1.6", L"VuMo AC3 Encoder(Based ffmpeg)");

} // namespace
