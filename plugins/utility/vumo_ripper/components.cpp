/*
 * Puts the stream ripper into the player's menus, actions and events. Two menu objects, one for
 * the file tools and one for the playlist, list the scheduled savings by row and open a window for
 * the chosen one or a new one. The schedule is read anew for each count, caption and click, so
 * rows are tied to it by index alone. The actions work on the active ripper window.
 */
#include "common/core/text.h"
#include "common/services/table_action_set.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/event_def.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "plugins/utility/vumo_ripper/ripper_schedule.h"
#include "plugins/utility/vumo_ripper/ripper_window.h"

#include <commctrl.h>

namespace {

class ripper_menu : public static_component<menu_group> {
public:
    explicit ripper_menu(menu_position position) : position_(position) {}

    const wchar_t* get_name() override { return L"Ripper"; }
    menu_position get_menu_position() override { return position_; }
    // A new window, then the scheduled savings below a separator.
    int get_count() override {
        // Row 0 opens a new window, row 1 is the separator, and the savings start at row 2: three
        // savings give five rows, the last at index 4.
        const std::size_t scheduled = ripper_schedule::instance().ids().size();
        return scheduled == 0 ? 1 : static_cast<int>(scheduled) + 2;
    }
    void get_caption(int index, const wchar_t** caption) override {
        // The caption reads `entries()` and `execute` reads `ids()` with the same index, so both
        // lists must keep the same order.
        const auto& entries = ripper_schedule::instance().entries();
        if (index == 0)
            caption_ = L"음악방송 저장|새로 열기";
        else if (index == 1 && !entries.empty())
            caption_ = L"음악방송 저장|-";
        else if (index >= 2 && index - 2 < std::ssize(entries))
            caption_ = format_wide(L"음악방송 저장|%s - %s [%s]", entries[index - 2].url, entries[index - 2].file_name,
                                   entries[index - 2].started ? L"저장중" : L"대기중");
        else
            return void(*caption = nullptr);
        *caption = caption_.c_str();
    }
    void execute(int index, const std::vector<list_info*>& selection) override {
        const auto& ids = ripper_schedule::instance().ids();
        // Nothing happens for the separator or for a row beyond the present schedule.
        if (index >= 2 && index - 2 < std::ssize(ids))
            return ripper_window::show_scheduled(ids[index - 2]);
        if (index != 0)
            return;
        const bool address =
            !selection.empty() && selection.front() && starts_with_ignoring_case(selection.front()->path, L"http://");
        ripper_window::open_window(address ? selection.front()->path : L"");
    }
    bool is_dynamic() override { return true; }

private:
    menu_position position_;
    // Holds the text that `get_caption` points to, so a caption lasts until the next call on the
    // same object.
    std::wstring caption_;
};

class ripper_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&classes);
    }
    void on_quit() override { ripper_window::let_connections_end(); }
};

template <void (ripper_window::*Command)()>
void in_active_window() {
    // With no active window the action does nothing.
    if (ripper_window* window = ripper_window::active_one())
        (window->*Command)();
}

constexpr action_item actions[] = {
    {L"음악방송 저장하기 폴더 열기", in_active_window<&ripper_window::choose_folder>},
    {L"음악방송 저장하기 도움말", in_active_window<&ripper_window::show_help>},
    {L"음악방송 저장하기 시작/정지", in_active_window<&ripper_window::start_or_stop>},
};

constexpr GUID action_set_id = make_guid("{979D9F30-13E6-4F24-A1F9-D57058725314}");

static_component_registrar<ripper_menu> file_menu(menu_position::file_tools);
static_component_registrar<ripper_menu> playlist_menu(menu_position::playlist);
static_component_registrar<ripper_lifecycle> lifecycle_record;
static_component_registrar<table_action_set> action_record(action_set_id, ripper_scope, actions);
static_component_registrar<constant_event_def> all_saved_event(all_scheduled_saved_event_id,
                                                               L"예약 방송저장이 모두 끝났을 때");
component_info_registrar info(L"Stream Ripper", L"1.2", L"VuMo Stream Ripper");

} // namespace
