// Opens the ReplayGain scanner with every row of the active playlist once the player has listed the files of its
// command line, and starts a scan, as the playlist menu's "트랙/앨범 검사" and the window's "검사" button would.
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "tools/replaygain/resource.h"

#include <string_view>

namespace {

void open_scanner(const std::vector<list_info*>& rows) {
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Replaygain_Scanner"))
            return group->execute(0, rows);
}

void CALLBACK scan_when_listed(HWND, UINT, UINT_PTR timer, DWORD) {
    play_manager* player = core::get_player(true);
    playlist* list = player ? player->get_active_playlist() : nullptr;
    if (!list || list->count() == 0 || list->is_busy())
        return;
    KillTimer(nullptr, timer);
    open_scanner(list->get_entries());
    if (const HWND scanner = FindWindowW(nullptr, L"Replaygain (확장)"))
        PostMessageW(scanner, WM_COMMAND, IDC_SCAN, 0);
}

class scan_at_start final : public static_component<app_lifecycle> {
public:
    void on_start() override { SetTimer(nullptr, 0, 50, scan_when_listed); }
};

static_component_registrar<scan_at_start> scan_at_start_record;

} // namespace
