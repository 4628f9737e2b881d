#include "contracts/component_info.h"
#include "contracts/module.h"
#include "plugins/encoder/aac/aac_page.h"
#include "plugins/encoder/aac/aac_writer.h"

namespace {

factory_component_registrar<aac_writer> writer_record;
component_info_registrar info_record(L"AAC Encoder", L"1.6", L"VuMo AAC Encoder(Based ffmpeg)");
static_component_registrar<aac_page> file_page_record(L"AAC File", writer_use::file);
static_component_registrar<aac_page> record_page_record(L"AAC Record", writer_use::record);
static_component_registrar<aac_page> cast_page_record(L"AAC Cast", writer_use::cast);

} // namespace
