#include "contracts/component_info.h"
#include "contracts/module.h"
#include "plugins/encoder/family/bitrate_page.h"
#include "plugins/encoder/lame/lame_writer.h"

namespace {

factory_component_registrar<lame_writer> writer_record;
static_component_registrar<bitrate_page> file_page_record(L"LAME MP3 File", writer_use::file, lame_settings, lame_kbps,
                                                          lame_default_index);
static_component_registrar<bitrate_page> record_page_record(L"LAME MP3 Record", writer_use::record, lame_settings,
                                                            lame_kbps, lame_default_index);
static_component_registrar<bitrate_page> cast_page_record(L"LAME MP3 Cast", writer_use::cast, lame_settings, lame_kbps,
                                                          lame_default_index);
component_info_registrar info_record(L"LAME MP3 Encoder", L"1.6", L"VuMo MP3 Encoder(Based LAME)");

} // namespace
