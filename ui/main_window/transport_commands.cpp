/*
 * Carries out the main window's transport, volume and open commands on the main player. Commands
 * reach it through player(), which is null without a main window, so they do nothing then. Those
 * that open something share one path: the active list is checked for a running bulk add, its old
 * rows are set aside, the new ones are added, and the list is looked up again by id before the old
 * rows are settled. Then the first row plays and unread paths are reported. Volume, mute and play
 * order are stored in main_state() before the window and the player are told.
 */
#include "common/core/core.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/utility.h"
#include "common/ui/file_dialog.h"
#include "common/ui/folder_dialog.h"
#include "contracts/session_manager.h"
#include "ui/app_settings.h"
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_dialog.h"
#include "ui/playlist/list_edits.h"
#include "ui/playlist/text_dialogs.h"

#include <algorithm>

namespace {

constexpr int volume_step = 50;
constexpr double seek_step_seconds = 5;

// Null while the main window does not exist.
play_manager* player() {
    return main_hwnd() ? core::get_player(true) : nullptr;
}

playlist* active_playlist() {
    return player() ? player()->get_active_playlist() : nullptr;
}

// Takes a pointer to a play_manager method and its arguments, so that simple commands need no test
// of their own for a missing player.
void tell_player(auto operation, auto... arguments) {
    if (player())
        (player()->*operation)(arguments...);
}

void play_first_row() {
    // Asks for the active playlist afresh, as the list that was filled may be gone by now; an
    // empty one plays nothing.
    if (playlist* list = active_playlist(); list && list->count() > 0)
        main_dialog::instance()->list.play_entries({list->entry_at(0)});
}

// Null when a bulk add is still filling the list.
playlist* list_to_replace() {
    playlist* list = active_playlist();
    // A list implies that the main window exists, so instance() is used only after that test.
    return list && !main_dialog::instance()->list.refuses_while_busy() ? list : nullptr;
}

// Only what can be taken replaces the list, which is kept whole when nothing can.
void open_paths(std::vector<std::wstring> paths) {
    playlist* list = list_to_replace();
    if (!list)
        return;
    // Sorted by path, so the rows do not depend on the order in which the dialog returned them.
    std::ranges::sort(paths);
    // The messages in between may remove the playlist, or close the window.
    const std::wstring id = list->get_id();
    // Has to be made before anything is added, while the list still holds only its old rows.
    replaced_rows old_rows(*list);
    unread_paths unread;
    const bool added = unread.add_all_to(*list, paths);
    // The old pointer may dangle by now, so only the id is used to find the list. If it is gone,
    // there are no rows left to settle.
    if (list = player() ? player()->find_playlist(id.c_str()) : nullptr; list)
        old_rows.finish(*list, added);
    if (added)
        play_first_row();
    tell_of_unread(main_hwnd(), unread);
}

void open_chosen_files(bool playlists) {
    if (!main_hwnd())
        return;
    file_dialog chooser(true, nullptr, nullptr,
                        OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        core::build_openfile_mask(playlists).c_str(), main_hwnd());
    if (chooser.modal() == IDOK)
        open_paths(chooser.get_paths());
}

// Whether the last folder opened took in its subfolders; the next one starts so.
struct folder_choice {
    bool subfolders = false;
};

constexpr setting_row<folder_choice> folder_rows[] = {
    setting_row<folder_choice>::at<&folder_choice::subfolders>(L"open_folder_subfolders", false),
};

void tell_of_empty_folder(const std::wstring& folder, bool with_subfolders) {
    std::wstring text = L"이 폴더에서 재생할 수 있는 파일을 찾지 못했습니다.\n" + folder;
    // The hint about subfolders would make no sense if they had already been searched.
    if (!with_subfolders)
        text += L"\n\n하위 폴더의 파일도 열려면 \"하위 폴더 포함\"을 선택하십시오.";
    MessageBoxW(main_hwnd(), text.c_str(), product_name, MB_OK | MB_ICONINFORMATION);
}

} // namespace

void play_command() {
    playlist* list = active_playlist();
    if (!list || list->count() == 0)
        return;
    // The active list becomes the playing one first, so that what starts or resumes below belongs
    // to it.
    player()->set_playing_playlist(list->get_id());
    playlist_window& window = main_dialog::instance()->list;
    list_info* selected = window.view.first_selected_entry();
    // With a row selected, a player that is not stopped toggles its pause; without one, only a
    // paused player does. Otherwise the selected row starts, or the first, which exists because an
    // empty list has returned above.
    if (selected ? player()->is_playing() : player()->is_paused())
        player()->toggle_pause();
    else
        window.play_entries({selected ? selected : list->entry_at(0)});
}

void pause_command() {
    tell_player(&play_manager::toggle_pause);
}

void stop_command() {
    tell_player(&play_manager::stop, stop_reason::command);
}

void previous_command() {
    tell_player(&play_manager::previous);
}

void next_command() {
    tell_player(&play_manager::next);
}

void seek_forward_command() {
    tell_player(&play_manager::seek_relative, seek_step_seconds);
}

void seek_back_command() {
    tell_player(&play_manager::seek_relative, -seek_step_seconds);
}

void volume_up_command() {
    set_main_volume(main_state().volume + volume_step);
}

void volume_down_command() {
    // May go below 0: 20 - 50 gives -30, which set_main_volume clamps to 0.
    set_main_volume(main_state().volume - volume_step);
}

void set_main_volume(int volume) {
    main_dialog* main = main_dialog::instance();
    if (!main)
        return;
    // The clamped value is stored and also used for the slider, the player and the sessions, so
    // the four agree.
    volume = main_state().volume = std::clamp(volume, 0, full_volume);
    // A slider under the user's mouse is where the value comes from, and is not moved back.
    if (!main->look.is_dragged(main_control::volume))
        main->look.set_value(main_control::volume, volume);
    player()->set_volume(volume);
    if (const auto sessions = first_component<session_manager>())
        sessions->set_main_volume(volume);
}

void mute_command() {
    if (!player())
        return;
    // Stored before show_settings, which gets no argument and so has to find the new value in
    // main_state().
    const bool muted = main_state().muted = !main_state().muted;
    main_dialog::instance()->show_settings();
    player()->set_mute(muted);
    if (const auto sessions = first_component<session_manager>())
        sessions->set_main_mute(muted);
}

void select_play_order(play_order order) {
    if (!player())
        return;
    main_state().order = order;
    main_dialog::instance()->show_settings();
    player()->set_play_order(order);
}

void select_next_play_order() {
    // The remainder wraps the last order round to the first.
    select_play_order(static_cast<play_order>((static_cast<int>(main_state().order) + 1) % play_order_count));
}

void open_file_command() {
    open_chosen_files(false);
}

void open_list_command() {
    open_chosen_files(true);
}

void open_folder_command() {
    folder_choice last;
    load_settings(app_section(), folder_rows, last);
    folder_dialog chooser(last.subfolders);
    chooser.show_subfolder_check = true;
    if (!main_hwnd() || chooser.modal(main_hwnd()) != IDOK)
        return;
    // Saved as soon as the dialog is confirmed, so the choice is kept even if a busy list then
    // refuses the folder.
    save_settings(app_section(), folder_rows, folder_choice{chooser.get_subfolder()});
    playlist* list = list_to_replace();
    if (!list)
        return;
    // The messages in between may remove the playlist, or close the window.
    const std::wstring id = list->get_id();
    replaced_rows old_rows(*list);
    unread_paths unread;
    const bool added = unread.add_folder_to(*list, chooser.get_path(), chooser.get_subfolder());
    list = player() ? player()->find_playlist(id.c_str()) : nullptr;
    if (!list)
        return;
    old_rows.finish(*list, added);
    // This message is for a folder in which nothing was found at all. If something was found but
    // could not be taken, tell_of_unread names it instead.
    if (!added && unread.unplayable.empty() && unread.sheets.empty() && unread.entries.named == 0)
        return tell_of_empty_folder(chooser.get_path(), chooser.get_subfolder());
    if (added)
        play_first_row();
    tell_of_unread(main_hwnd(), unread);
}

void open_url_command() {
    // Without a window, or with nothing entered, the address is empty and the list stays as it is.
    if (const std::wstring address = main_hwnd() ? ask_for_url(main_hwnd()) : L""; !address.empty())
        open_paths({address});
}
