// Opens the ReplayGain scanner with every row of the active playlist once the player has listed the files of its
// command line, and starts a scan, as the playlist menu's "트랙/앨범 검사" and the window's "검사" button would.
#include "tests/tools/support/tool_at_start.h"
#include "tools/replaygain/resource.h"

namespace {

constexpr tool_start scanner{L"Replaygain_Scanner", L"Replaygain (확장)", IDC_SCAN};
static_component_registrar<tool_at_start<scanner>> scan_at_start_record;

} // namespace
