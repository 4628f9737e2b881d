// Opens the convert window with every row of the active playlist once the player has listed the files of its command
// line, and starts a run, as the playlist menu's "변환 / 시디리핑" and the window's "실행" button would.
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "tools/convert/resource.h"

#include <string_view>

namespace {

void open_convert_window(const std::vector<list_info*>& rows) {
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Convert"))
            return group->execute(0, rows);
}

void CALLBACK convert_when_listed(HWND, UINT, UINT_PTR timer, DWORD) {
    play_manager* player = core::get_player(true);
    playlist* list = player ? player->get_active_playlist() : nullptr;
    if (!list || list->count() == 0 || list->is_busy())
        return;
    KillTimer(nullptr, timer);
    open_convert_window(list->get_entries());
    if (const HWND window = FindWindowW(nullptr, L"변환 / 시디리핑"))
        PostMessageW(window, WM_COMMAND, IDC_RUN, 0);
}

class convert_at_start final : public static_component<app_lifecycle> {
public:
    void on_start() override { SetTimer(nullptr, 0, 50, convert_when_listed); }
};

static_component_registrar<convert_at_start> convert_at_start_record;

} // namespace
