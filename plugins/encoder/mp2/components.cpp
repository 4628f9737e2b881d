/*
 * Static objects register the MP2 writer and its bit rate pages.
 */
#include "plugins/encoder/family/bitrate_page.h"
#include "plugins/encoder/mp2/mp2_writer.h"

namespace {

factory_component_registrar<mp2_writer> writer_record;
bitrate_page_records page_records(L"MP2", mp2_bitrates);

} // namespace
