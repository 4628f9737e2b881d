/*
 * Registers the writer, one page for each use and the plugin's description through static objects.
 * get_config_page finds a page by its name, so these names must match the writer's identity.
 */
#include "contracts/component_info.h"
#include "contracts/module.h"
#include "plugins/encoder/acm/acm_mp3_writer.h"
#include "plugins/encoder/acm/acm_page.h"

namespace {

factory_component_registrar<acm_mp3_writer> writer_record;
static_component_registrar<acm_page> file_page_record(L"ACM MP3 File", writer_use::file);
static_component_registrar<acm_page> record_page_record(L"ACM MP3 Record", writer_use::record);
static_component_registrar<acm_page> cast_page_record(L"ACM MP3 Cast", writer_use::cast);
component_info_registrar info_record(L"ACM MP3 Encoder", L"1.6", L"VuMo ACM MP3 Encoder");

} // namespace
