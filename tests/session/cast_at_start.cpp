// Opens the cast window and starts its broadcast once the player is up, as the file menu's "방송" and the window's
// start button would, so that a test of the real program finds a broadcast that is logging in.
#include "common/core/core.h"
#include "contracts/action_set.h"
#include "contracts/app_lifecycle.h"
#include "contracts/session_manager.h"

#include <string_view>

namespace {

void start_broadcast() {
    for (auto set : components<action_set>())
        for (int index = 0; index < set->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            set->get_caption(index, &caption);
            if (caption && std::wstring_view(caption) == L"방송 시작")
                return set->execute(index, {});
        }
}

void CALLBACK open_and_start(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (const auto manager = first_component<session_manager>(); manager && manager->open_cast_window())
        start_broadcast();
}

// From the message loop, once every library has started.
class cast_at_start final : public static_component<app_lifecycle> {
public:
    void on_start() override { SetTimer(nullptr, 0, 0, open_and_start); }
};

static_component_registrar<cast_at_start> cast_at_start_record;

} // namespace
