/*
 * Registers menu groups, action sets, an event recorder and a main window as static components,
 * and drives them with simulated keys. A key pressed by run_by passes the message filter, which
 * offers it to the open dialogs; keyed_window hands it to the key bindings, and the recorder adds
 * the caption of what ran to announced. The constructor of services sets main_hwnd and the filter
 * before it loads the libraries.
 */
#include "tests/common/services/sample_components.h"

#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/services/key_routing.h"
#include "common/services/table_action_set.h"
#include "common/services/table_menu_group.h"
#include "contracts/event_handler.h"
#include "contracts/main_window.h"
#include "tests/kit/desktop.h"
#include "tests/kit/wait.h"

std::vector<std::wstring> announced;
std::vector<std::wstring> presets;
bool two_is_disabled = false;

namespace {

HWND main_hwnd = nullptr;
bool saw_last_key = false;

constexpr menu_item open_items[] = {
    {.caption = L"Tools|One", .radio_checked = [] { return true; }},
    {L"Tools|-"},
    {.caption = L"Tools|Two\tCtrl + T", .disabled = [] { return two_is_disabled; }},
    {.caption = L"Open\tL", .command = 1},
    {.caption = L"-", .command = 2},
};
constexpr menu_item exit_items[] = {{L"Exit"}, {L"-"}};
constexpr menu_item list_items[] = {{L"Remove\tDelete"}, {L"Look\tL"}};
constexpr action_item main_actions[] = {{L"Jump\tJ"}, {L"Idle"}};
constexpr action_item list_actions[] = {{L"Mark\tM"}};

struct preset_group : static_component<menu_group> {
    const wchar_t* get_name() override { return L"Presets"; }
    menu_position get_menu_position() override { return menu_position::play; }
    int get_count() override { return int(presets.size()); }
    // The pointer leads into a string of presets, so it holds only until that vector or string
    // changes; index must be below get_count.
    void get_caption(int index, const wchar_t** caption) override { *caption = presets[index].c_str(); }
    void execute(int, const std::vector<list_info*>&) override {}
    bool is_dynamic() override { return true; }
};

struct recorder : static_component<event_handler> {
    void on_event(event_type type, component* subject, int param) override {
        const wchar_t* caption = L"";
        // The casts are unchecked: the event type alone decides what subject is, and whatever is
        // not a menu_item event counts as coming from an action_set.
        if (type == event_type::menu_item)
            static_cast<menu_group*>(subject)->get_caption(param, &caption);
        else
            static_cast<action_set*>(subject)->get_caption(param, &caption);
        // Cuts off the key: "Remove\tDelete" is recorded as "Remove".
        announced.emplace_back(split(caption, L'\t').front());
    }
};

struct sample_main_window : static_component<main_window> {
    HINSTANCE get_instance() override { return nullptr; }
    HWND create(HWND) override { return nullptr; }
    HWND get_hwnd() override { return main_hwnd; }
    HWND get_playlist_hwnd() override { return nullptr; }
    HWND get_mini_player_hwnd() override { return nullptr; }
};

static_component_registrar<table_menu_group> open_group(L"Open", menu_position::file_open, open_items);
static_component_registrar<table_menu_group> exit_group(L"Exit", menu_position::file_exit, exit_items);
static_component_registrar<table_menu_group> list_group(L"List", menu_position::playlist, list_items);
static_component_registrar<preset_group> presets_record;
static_component_registrar<table_action_set> list_set(playlist_window_scope, playlist_window_scope, list_actions);
static_component_registrar<table_action_set> main_set(main_window_scope, main_window_scope, main_actions);
static_component_registrar<recorder> recorder_record;
static_component_registrar<sample_main_window> main_window_record;

} // namespace

keyed_window::keyed_window(const GUID& scope, int context) : scope_(scope), context_(context) {
    create_window(GetModuleHandleW(nullptr), 1, nullptr);
}

bool keyed_window::pretranslate_message(MSG* message) {
    // The result is false even when a binding ran, so the filter goes on to the next open dialog.
    run_key_bindings(*message, {hwnd, &scope_, context_});
    return false;
}

void keyed_window::focus(int control) const {
    // Activation can move the focus itself, so the control gets it afterwards.
    kit::activate(hwnd);
    SetFocus(GetDlgItem(hwnd, control));
}

services::services() : main(main_window_scope, main_window_context) {
    main_hwnd = main.hwnd;
    kit::set_message_filter([](MSG& message) {
        saw_last_key |= message.message == WM_KEYUP && message.wParam == VK_F12;
        // Walks a copy, as handling a message may open or close dialogs and so change the list
        // during the loop.
        return std::ranges::any_of(std::vector(*core::get_dlglist()),
                                   [&](dialog* open) { return open->pretranslate_message(&message); });
    });
    restart();
}

void services::restart() {
    libraries.reset();
    libraries.emplace(kit::stage::started);
}

// Calls itself for submenus: a popup "Tools" with One and a separator gives "Tools[One, -]". An
// item without text becomes "-", and a text is cut at 255 characters.
std::wstring services::text_of(HMENU menu) {
    std::vector<std::wstring> items;
    for (int place = 0; place < GetMenuItemCount(menu); ++place) {
        wchar_t text[256] = L"";
        GetMenuStringW(menu, place, text, std::size(text), MF_BYPOSITION);
        items.push_back(*text ? text : L"-");
        if (HMENU submenu = GetSubMenu(menu, place))
            items.back() += L'[' + text_of(submenu) + L']';
    }
    return join(items, L", ");
}

std::wstring services::menu_text(int menu_index) {
    auto menus = first_component<menu_manager>();
    menus->prepare_menu(menu_index);
    // The temporary unique_menu owns the handle until text_of has returned its string.
    return text_of(unique_menu(menus->create_hmenu()).get());
}

std::vector<std::wstring> services::run_by(const std::vector<std::string>& keys) {
    announced.clear();
    saw_last_key = false;
    for (const std::string& key : keys)
        kit::press_key(key);
    // F12 marks the end: keys come through in order, so once its release is seen, those before it
    // have passed the filter.
    kit::press_key("F12");
    EXPECT_TRUE(kit::wait_until([] { return saw_last_key; }));
    kit::pump_messages();
    return announced;
}
