// The commands that only the playlist window has.
#include <windows.h>

#include <shellapi.h>

#include "common/core/text.h"
#include "common/ui/clipboard.h"
#include "contracts/play_manager.h"
#include "ui/dialogs/find_dialog.h"
#include "ui/main_window/main_commands.h"
#include "ui/playlist/list_edits.h"
#include "ui/playlist/list_texts.h"
#include "ui/playlist/playlist_window.h"
#include "ui/playlist/queue_dialog.h"
#include "ui/playlist/text_dialogs.h"

// Carries out commands on the selected entries, the player's queue and its set of playlists.
// Selections come in as entry pointers, but rows and playlists are looked up afresh through the
// view and the player, which also carry out the changes. Commands that need an active playlist do
// nothing without one.
void playlist_window::copy_titles_command(const selection& entries) {
    if (entries.empty())
        return;
    std::vector<std::wstring> lines;
    for (int row : view.selected_rows()) {
        // Row 0 is copied with number 1, as the list draws it; while the list shows icons in place
        // of numbers, the copy has none either.
        const std::wstring number = view.icon_mode ? L"" : format_wide(L"%d. ", row + 1);
        lines.push_back(format_wide(L"%s%s [%s]", number, view.row_text(row), view.row_time(row)));
    }
    copy_text_to_clipboard(hwnd, join(lines, L"\r\n"));
}

void playlist_window::explore_command(const selection& entries) {
    for (const std::wstring& folder : folders_of(entries))
        ShellExecuteW(nullptr, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void playlist_window::find_command() {
    open_find_dialog(hwnd);
}

void playlist_window::file_info_command() {
    show_selected_file_info();
}

// The queue points to entries of a playlist, so tracks from anywhere else stay out of it.
void playlist_window::enqueue_command(const selection& entries) {
    // May be null. `row_of` then answers -1 for each entry, so the pointer is not used.
    playlist* list = view.active_playlist();
    selection own;
    for (const list_info* entry : entries)
        if (const int row = view.row_of(entry->entry_id); row >= 0)
            own.push_back(list->entry_at(row));
    if (!own.empty())
        player().queue_add(own, list);
}

void playlist_window::edit_queue_command() {
    show_queue_dialog(hwnd);
}

void playlist_window::clear_queue_command() {
    player().queue_clear();
}

void playlist_window::new_playlist_command() {
    if (refuses_while_busy())
        return;
    std::vector<std::wstring> taken;
    for (playlist* list : player().get_playlists())
        taken.emplace_back(list->get_name());
    const std::wstring name = ask_for_playlist_name(hwnd, L"플레이리스트 추가", free_playlist_name(taken));
    if (!name.empty())
        player().add_playlist(name.c_str(), true);
}

void playlist_window::rename_playlist_command() {
    playlist* list = view.active_playlist();
    if (!list)
        return;
    // The id is copied and the playlist looked up again after the dialog, so `list` need not
    // outlive the time the user takes to answer. If the playlist is gone by then, or the name is
    // empty, nothing is renamed.
    const std::wstring id = list->get_id();
    const std::wstring name = ask_for_playlist_name(hwnd, L"플레이리스트 수정", list->get_name());
    if (playlist* renamed = player().find_playlist(id.c_str()); renamed && !name.empty())
        renamed->set_name(name.c_str());
    refresh_caption();
}

void playlist_window::delete_playlist_command() {
    if (!refuses_while_busy() && view.active_playlist())
        player().remove_playlist(view.active_playlist()->get_id());
}

void playlist_window::next_playlist_command() {
    if (refuses_while_busy() || !view.active_playlist())
        return;
    const int index = player().find_playlist_index(view.active_playlist()->get_id());
    // Wraps round at the end: with 3 playlists, index 2 leads to (2 + 1) % 3 = 0. The count is not
    // zero here, since there is an active playlist.
    player().set_active_playlist(player().playlist_at((index + 1) % player().playlist_count())->get_id());
}

void playlist_window::move_playlist_forward_command() {
    if (playlist* list = view.active_playlist())
        player().move_playlist_forward(list->get_id());
}

void playlist_window::move_playlist_backward_command() {
    if (playlist* list = view.active_playlist())
        player().move_playlist_backward(list->get_id());
}
