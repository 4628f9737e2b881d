#include "contracts/component_info.h"
#include "plugins/input/http/http_stream.h"
#include "plugins/input/http/http_stream_page.h"

namespace {

static_component_registrar<http_stream_page> page_record;
factory_component_registrar<http_stream> stream_record;
component_info_registrar info_record(L"Http Stream", L"1.4", L"VuMo Http Protocol Stream");

} // namespace
