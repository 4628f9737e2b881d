#include "contracts/module.h"
#include "plugins/encoder/family/bitrate_page.h"
#include "plugins/encoder/mp2/mp2_writer.h"

namespace {

factory_component_registrar<mp2_writer> writer_record;
static_component_registrar<bitrate_page> file_page_record(L"MP2 File", writer_use::file, mp2_settings, mp2_kbps,
                                                          mp2_default_index);
static_component_registrar<bitrate_page> record_page_record(L"MP2 Record", writer_use::record, mp2_settings, mp2_kbps,
                                                            mp2_default_index);
static_component_registrar<bitrate_page> cast_page_record(L"MP2 Cast", writer_use::cast, mp2_settings, mp2_kbps,
                                                          mp2_default_index);

} // namespace
