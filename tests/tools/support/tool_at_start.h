// For a test plugin of the real program: once the player has listed the files of its command line, opens a tool
// window with every row of the active playlist, as the playlist menu would, and presses one of the window's buttons.
#pragma once

#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"

#include <string_view>

struct tool_start {
    const wchar_t* menu_group;
    const wchar_t* window_title;
    int button;
};

template <const tool_start& Tool>
class tool_at_start final : public static_component<app_lifecycle> {
public:
    void on_start() override { SetTimer(nullptr, 0, 50, start_when_listed); }

private:
    static void CALLBACK start_when_listed(HWND, UINT, UINT_PTR timer, DWORD) {
        play_manager* player = core::get_player(true);
        playlist* list = player ? player->get_active_playlist() : nullptr;
        if (!list || list->count() == 0 || list->is_busy())
            return;
        KillTimer(nullptr, timer);
        for (auto group : components<menu_group>())
            if (group->get_name() == std::wstring_view(Tool.menu_group)) {
                group->execute(0, list->get_entries());
                break;
            }
        if (const HWND window = FindWindowW(nullptr, Tool.window_title))
            PostMessageW(window, WM_COMMAND, Tool.button, 0);
    }
};
