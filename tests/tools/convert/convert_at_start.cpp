// Opens the convert window with every row of the active playlist once the player has listed the files of its command
// line, and starts a run, as the playlist menu's "변환 / 시디리핑" and the window's "실행" button would.
#include "tests/tools/support/tool_at_start.h"
#include "tools/convert/resource.h"

namespace {

constexpr tool_start convert_window{L"Convert", L"변환 / 시디리핑", IDC_RUN};
static_component_registrar<tool_at_start<convert_window>> convert_at_start_record;

} // namespace
