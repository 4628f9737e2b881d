/*
 * Static objects register the WMA writer, its descriptive text and one settings page each for
 * files and recordings; the writer does not cast, so there is no third.
 */
#include "contracts/component_info.h"
#include "contracts/module.h"
#include "plugins/encoder/wma/wma_page.h"
#include "plugins/encoder/wma/wma_writer.h"

namespace {

factory_component_registrar<wma_writer> writer_record;
component_info_registrar info_record(L"WMA Encoder", L"1.6", L"VuMo WMA Encoder(Based ffmpeg)");
static_component_registrar<wma_page> file_page_record(L"WMA File", writer_use::file);
static_component_registrar<wma_page> record_page_record(L"WMA Record", writer_use::record);

} // namespace
