/*
 * Drives the real program inside the test's own process: commands go through its registered menu
 * items, and results are read from its view components and the list control itself. A
 * running_program has to be alive first, since it creates the windows that shown_list looks up
 * anew on each call. The flag main_ picks the window, player and view, so both lists share this
 * code.
 */
#include "tests/ui/lists/support.h"

#include <commctrl.h>

#include "common/core/core.h"
#include "common/ui/dialog.h"
#include "contracts/app_lifecycle.h"
#include "contracts/main_window.h"
#include "contracts/menu_group.h"
#include "tests/kit/fixtures.h"
#include "ui/playlist/resource.h"

HWND shown_list::window() const {
    const auto windows = first_component<main_window>();
    return main_ ? windows->get_playlist_hwnd() : windows->get_mini_player_hwnd();
}

HWND shown_list::control() const {
    return GetDlgItem(window(), IDC_ROWS);
}

play_manager& shown_list::player() const {
    return *core::get_player(main_);
}

view_source& shown_list::view() const {
    return *find_component<view_source>([&](view_source& view) { return view.is_main_list() == main_; }).release();
}

void shown_list::add(std::wstring_view letters, double length) const {
    for (wchar_t letter : letters) {
        list_info entry{.length = length, .path = std::wstring(L"C:\\missing\\") + letter + L".mp3", .title = {letter}};
        list().add_entries({&entry});
    }
}

// Searches every menu group for the number and executes the first match with the rows selected at
// that moment. An unknown number fails the test.
void shown_list::run(command number) const {
    std::vector<list_info*> selected;
    view().get_selected_data(selected);
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index)
            if (group->get_command_id(index) == static_cast<int>(number))
                return group->execute(index, selected);
    ADD_FAILURE() << "no menu item has the number " << static_cast<int>(number);
}

void shown_list::select(const rows& wanted) const {
    // selection() returns a copy, so taking rows out of the selection does not disturb the loop.
    for (int row : selection())
        view().select(row, false);
    for (int row : wanted)
        view().select(row, true);
}

std::wstring shown_list::cell(int row, int column) const {
    wchar_t text[256] = {};
    ListView_GetItemText(control(), row, column, text, static_cast<int>(std::size(text)));
    return text;
}

std::wstring shown_list::all_rows() const {
    std::wstring all;
    for (int row = 0; row < view().get_count(); ++row)
        all += cell(row);
    return all;
}

rows shown_list::selection() const {
    rows selected;
    view().get_selected_indices(selected);
    return selected;
}

POINT shown_list::point_on(int row) const {
    view().get_count();
    // LVM_GETITEMRECT reads from left which part of the row is wanted, and then overwrites the
    // whole rectangle.
    RECT bounds{.left = LVIR_BOUNDS};
    SendMessageW(control(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    return kit::point_in(control(), 100, (bounds.top + bounds.bottom) / 2);
}

running_program::running_program() {
    kit::set_message_filter([](MSG& message) {
        const std::vector<dialog*>& open = *core::get_dlglist();
        // A dialog that handles a message may close itself or others and so change the list. The
        // loop therefore walks a copy, and asks the live list whether a dialog is still there
        // before touching it.
        return std::ranges::any_of(std::vector(open), [&](dialog* candidate) {
            return std::ranges::count(open, candidate) > 0 && candidate->pretranslate_message(&message);
        });
    });
    first_component<main_window>()->create(nullptr);
    watch_.emplace(GetCurrentProcess(), L"VuMoMainWindow");
    for (auto lifecycle : components<app_lifecycle>())
        lifecycle->on_start();
    kit::activate(main_list.window());
}

running_program::~running_program() {
    // The watch ends first, because the window it follows is about to be destroyed.
    watch_.reset();
    DestroyWindow(first_component<main_window>()->get_hwnd());
    // A quit message left in the queue would end the message loop of the next test in this
    // process.
    for (MSG quit; PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);) {
    }
    kit::set_message_filter({});
}

std::wstring tone_file(const std::wstring& name, double hertz, double seconds) {
    return kit::fixtures::named(name + L".wav", kit::fixtures::wav(kit::tone(hertz, seconds, 0.25)));
}
