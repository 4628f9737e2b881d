#include "contracts/component_info.h"
#include "plugins/input/file/file_stream.h"

namespace {

factory_component_registrar<file_stream> stream_record;
component_info_registrar info_record(L"File Stream", L"1.0", L"VuMo Local File Stream");

} // namespace
