/*
 * Edits the list of favourite stations in memory: on_create fills stations_ and the list box from
 * the file, the buttons and add_station_to_open_window change both together, and on_destroy writes
 * the whole list back. Nothing reaches the file before the window closes. A station is identified
 * by its name, compared without regard to case, and a line of the list box is traced back to
 * stations_ by that name, not by its position. Playing and adding to the playlist go through
 * play_station and add_station_to_playlist.
 */
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "common/core/job_ending.h"
#include "common/core/product.h"
#include "common/core/text.h"
#include "common/services/window_command_table.h"
#include "common/ui/clipboard.h"
#include "common/ui/window.h"
#include "library/windows/favorite_stations.h"
#include "library/windows/library_window.h"
#include "library/windows/resource.h"

namespace {

constexpr GUID favorite_radio_set_id = make_guid("{60177555-8D2B-426D-86BD-3894D6A6C33B}");
constexpr GUID favorite_radio_scope = make_guid("{C10BAD20-8B76-4CA7-9BAB-C428A93956EE}");
// Longest name or address taken from the edit fields: of 1500 characters typed, the first 1024
// stay.
constexpr int longest_field = 1024;

// Ids of the context menu's items. None may be 0, which TrackPopupMenu returns when the menu is
// dismissed.
enum station_command : int { play_station_command = 5000, add_station_command = 5001, copy_address_command = 5002 };

class favorite_radio_window : public only_window<favorite_radio_window, library_window> {
public:
    // The library_window constructor has already turned the minimize button on, so it is turned
    // off in the body, which runs afterwards.
    favorite_radio_window() : only_window(IDD_FAVORITE_RADIO, favorite_radio_scope) { has_minimize_button = false; }

    // Adds the station to both the vector and the list box, or to neither: with "Jazz" present,
    // "JAZZ" gives false. Telling the user is left to the caller.
    bool take(const favorite_station& station) {
        if (find(station.name))
            return false;
        stations_.push_back(station);
        add_choice(IDC_STATION_LIST, station.name);
        return true;
    }

    void add_typed_station() {
        const favorite_station typed{field(IDC_STATION_NAME), field(IDC_STATION_ADDRESS)};
        // With both fields empty the message asks for the name.
        if (typed.name.empty() || typed.path.empty()) {
            MessageBoxW(
                hwnd, typed.name.empty() ? L"추가할 방송국 이름을 입력하십시오" : L"추가할 방송국 주소를 입력하십시오",
                product_name, MB_OK | MB_ICONINFORMATION);
            return;
        }
        if (!take(typed))
            MessageBoxW(hwnd, L"이미 이름이 존재합니다", product_name, MB_OK);
    }

    void delete_selected_station() {
        const int line = selection(IDC_STATION_LIST);
        if (line < 0)
            return;
        // The text must be read while the line still exists, since it is the key to the element of
        // the vector.
        const std::wstring name = choice_text(IDC_STATION_LIST, line);
        remove_choice(IDC_STATION_LIST, line);
        // The pointer from find lies inside the vector, so its distance from data() is the index
        // to erase: 2 for the third station.
        if (const favorite_station* station = find(name))
            stations_.erase(stations_.begin() + (station - stations_.data()));
    }

private:
    std::wstring field(int id) const { return text(id).substr(0, longest_field); }

    // The pointer aims into stations_ and holds only until a station is added or erased or the
    // list is cleared.
    const favorite_station* find(const std::wstring& name) const {
        const auto found = std::ranges::find_if(
            stations_, [&](const favorite_station& station) { return equal_ignoring_case(station.name, name); });
        return found == stations_.end() ? nullptr : &*found;
    }

    const favorite_station* selected_station() const {
        const int line = selection(IDC_STATION_LIST);
        return line < 0 ? nullptr : find(choice_text(IDC_STATION_LIST, line));
    }

    void on_create() override {
        give_rows_room(item(IDC_STATION_LIST));
        stations_ = load_favorite_stations();
        // A user who deletes every station and closes the window therefore finds the built-in ones
        // again at the next opening.
        if (stations_.empty())
            stations_ = built_in_stations();
        for (const favorite_station& station : stations_)
            add_choice(IDC_STATION_LIST, station.name);
    }

    // Writes the list even when nothing was changed, so built-in stations that were merely shown
    // become kept ones.
    void on_destroy() override {
        if (!save_favorite_stations(stations_))
            show_job_ending(main_window_handle(), {.unit = L"즐겨 찾는 방송", .verb = L"저장"},
                            {.total = 1, .failure = write_failure_reason(favorite_stations_file(), GetLastError())});
        stations_.clear();
    }

    void show_fields_of_selection() {
        if (const favorite_station* station = selected_station()) {
            set_text(IDC_STATION_NAME, station->name);
            set_text(IDC_STATION_ADDRESS, station->path);
        }
    }

    void on_command(int id, int code) override;

    // Takes screen coordinates, which LBItemFromPt and TrackPopupMenu both expect. A point that
    // hits no line gives -1 and no menu.
    void show_menu(POINT at) {
        const HWND lines = item(IDC_STATION_LIST);
        const int line = LBItemFromPt(lines, at, FALSE);
        if (line < 0)
            return;
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the fields are filled by the call that follows.
        // The selection is also how the station is found again after the menu.
        SendMessageW(lines, LB_SETCURSEL, line, 0);
        show_fields_of_selection();
        const unique_menu popup(CreatePopupMenu());
        AppendMenuW(popup.get(), MF_STRING, play_station_command, L"재생");
        AppendMenuW(popup.get(), MF_STRING, add_station_command, L"재생 목록에 추가");
        AppendMenuW(popup.get(), MF_STRING, copy_address_command, L"URL 복사");
        // The menu runs a message loop in which the window can close and this object be deleted,
        // so the handle is kept in a local and tested before a member is read again.
        const HWND window = hwnd;
        const int command =
            TrackPopupMenu(popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
        if (!IsWindow(window))
            return;
        // Looked up only now, since the list may have changed while the menu was up.
        const favorite_station* chosen = selected_station();
        if (!chosen)
            return;
        // The station is copied: playing may run messages in which the window closes.
        const favorite_station station = *chosen;
        if (command == play_station_command)
            play_station(station);
        else if (command == add_station_command)
            add_station_to_playlist(station);
        else if (command == copy_address_command)
            copy_text_to_clipboard(window, station.path);
    }

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wparam) == item(IDC_STATION_LIST)) {
            // The signed macros keep the negative coordinates of a monitor to the left of the
            // primary one or above it.
            show_menu({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            return TRUE;
        }
        return library_window::dialog_proc(message, wparam, lparam);
    }

    std::vector<favorite_station> stations_;
};

// One table with two uses: on_command finds the pressed button in it, and the actions of
// favorite_radio_actions are made from it. Closing is an action without a button id.
constexpr window_command<favorite_radio_window> favorite_radio_commands[] = {
    window_command<favorite_radio_window>::of<&favorite_radio_window::add_typed_station>(IDC_STATION_ADD,
                                                                                         L"방송 즐겨찾기 추가"),
    window_command<favorite_radio_window>::of<&favorite_radio_window::delete_selected_station>(IDC_STATION_DELETE,
                                                                                               L"방송 즐겨찾기 삭제"),
    window_command<favorite_radio_window>::action(L"방송 즐겨찾기 닫기", favorite_radio_window::close_if_open),
};

constexpr auto favorite_radio_action_items = action_items_of<favorite_radio_commands>();

void favorite_radio_window::on_command(int id, int code) {
    if (id != IDC_STATION_LIST)
        run_button_command<favorite_radio_window>(*this, favorite_radio_commands, id);
    else if (code == LBN_SELCHANGE)
        show_fields_of_selection();
    else if (code == LBN_DBLCLK)
        if (const favorite_station* station = selected_station())
            play_station(*station);
}

} // namespace

void open_favorite_radio_window() {
    favorite_radio_window::open_only([] { return new favorite_radio_window; });
}

bool is_favorite_radio_window_open() {
    return favorite_radio_window::open_one() != nullptr;
}

bool add_station_to_open_window(const favorite_station& station) {
    favorite_radio_window* window = favorite_radio_window::open_one();
    return window && window->take(station);
}

favorite_radio_actions::favorite_radio_actions()
    : table_action_set(favorite_radio_set_id, favorite_radio_scope, favorite_radio_action_items) {}
