#include "common/core/text.h"
#include "common/services/table_action_set.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "plugins/utility/vumo_ripper/ripper_window.h"

#include <commctrl.h>

namespace {

class ripper_menu : public static_component<menu_group> {
public:
    explicit ripper_menu(menu_position position) : position_(position) {}

    const wchar_t* get_name() override { return L"Ripper"; }
    menu_position get_menu_position() override { return position_; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override {
        *caption = index == 0 ? L"음악방송 저장|새로 열기" : nullptr;
    }
    void execute(int index, const std::vector<list_info*>& selection) override {
        if (index != 0)
            return;
        const bool address =
            !selection.empty() && selection.front() && starts_with_ignoring_case(selection.front()->path, L"http://");
        ripper_window::open_window(address ? selection.front()->path : L"");
    }
    bool is_dynamic() override { return true; }

private:
    menu_position position_;
};

class ripper_lifecycle : public static_component<app_lifecycle> {
public:
    void on_init() override {
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&classes);
    }
};

template <void (ripper_window::*Command)()>
void in_active_window() {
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
component_info_registrar info(L"Stream Ripper", L"1.2", L"VuMo Stream Ripper");

} // namespace
