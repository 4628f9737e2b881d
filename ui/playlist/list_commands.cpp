// The commands of a list_window.
#include <algorithm>

#include "common/core/core.h"
#include "common/ui/clipboard.h"
#include "common/ui/file_dialog.h"
#include "common/ui/folder_dialog.h"
#include "contracts/play_manager.h"
#include "ui/playlist/list_edits.h"
#include "ui/playlist/list_texts.h"
#include "ui/playlist/list_window.h"
#include "ui/playlist/text_dialogs.h"

namespace {

constexpr DWORD save_flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr DWORD open_flags = save_flags | OFN_ALLOWMULTISELECT;
constexpr const wchar_t* playlist_formats = L"vpl 파일|*.vpl|pls 파일|*.pls|m3u 파일|*.m3u|m3u8 파일|*.m3u8||";

// Nothing when the user backs out of a custom sort.
std::optional<std::wstring> format_for(sort_key key, HWND owner) {
    // An empty format is still an answer, so the callers go on to sort. An empty optional is what
    // makes them stop.
    if (key != sort_key::format)
        return L"";
    std::wstring format = ask_for_sort_format(owner);
    return format.empty() ? std::nullopt : std::optional(format);
}

} // namespace

// Runs `edit` on the active playlist, if there is one, and then brings the view up to date. The
// edit has finished when this returns, so callers may capture their locals by reference.
void list_window::edit_list(const std::function<void(playlist&)>& edit) {
    if (playlist* list = view.active_playlist())
        edit(*list);
    view.catch_up();
}

// Plays the first of the entries and ignores the others.
void list_window::play_entries(const selection& entries) {
    playlist* list = view.active_playlist();
    if (entries.empty() || !list || list->count() == 0)
        return;
    // The entries point into the playlist. A copy stays usable whatever stopping the player does
    // to the list that owns them.
    const list_info track = *entries.front();
    player().stop(stop_reason::replaced);
    player().set_playing_playlist(list->get_id());
    player().play(track);
}

void list_window::go_to_playing_command() {
    if (refuses_while_busy())
        return;
    playlist* playing = player().get_playing_playlist();
    if (!playing || !player().is_playing())
        return;
    // The view shows the active playlist, so the switch has to come before the row is looked up. A
    // negative row means that the track is not in the list, and the view then stays where it is.
    if (playing != view.active_playlist())
        player().set_active_playlist(playing->get_id());
    if (const int row = view.row_of(view.playing_track.entry_id); row >= 0)
        view.go_to_row(row);
}

void list_window::delete_entries(const selection& entries, bool all) {
    // With `all` the list is emptied and `entries` is not looked at.
    edit_list([&](playlist& list) { all ? list.clear() : remove_entries(list, entries); });
}

void list_window::crop_command(const selection& entries) {
    edit_list([&](playlist& list) { keep_only(list, entries); });
}

void list_window::remove_duplicates_command() {
    // std::function accepts a member function and calls it on the playlist that it is given.
    edit_list(&playlist::remove_duplicates);
}

void list_window::remove_missing_command() {
    edit_list(&playlist::remove_missing);
}

bool list_window::copy_entries(const selection& entries) {
    std::vector<std::wstring> paths;
    for (const list_info* entry : entries)
        paths.push_back(entry->path);
    return copy_files_to_clipboard(hwnd, paths);
}

void list_window::cut_entries(const selection& entries) {
    // Entries are removed only after the copy has succeeded, so a clipboard that can't be written
    // costs no rows.
    if (copy_entries(entries))
        delete_entries(entries, false);
}

// CF_HDROP is a list of files, such as Explorer puts on the clipboard. Copied text does not count.
bool list_window::can_paste() {
    return IsClipboardFormatAvailable(CF_HDROP);
}

void list_window::paste_entries() {
    const std::vector<std::wstring> paths = files_on_clipboard(hwnd);
    if (paths.empty())
        return;
    // The row is read before the selection is cleared, since afterwards none would be found and
    // the files would go to the end. With row 3 selected they land before row 3, and with nothing
    // selected the negative row means the end.
    const int row = view.first_selected_row();
    view.clear_selection();
    tell_of_unread(hwnd, put_paths(player(), paths, row));
}

void list_window::sort_command(sort_key key) {
    // The format is asked for before the edit begins, so backing out leaves both list and view
    // untouched.
    if (const auto format = format_for(key, hwnd))
        edit_list([&](playlist& list) { list.sort(key, format->c_str()); });
}

void list_window::sort_selection_command(sort_key key) {
    if (const auto format = format_for(key, hwnd))
        edit_list([&](playlist& list) { list.sort_selection(view.selected_rows(), key, format->c_str()); });
}

// Lets the user choose several files and appends them to the active playlist. `playlists` selects
// the mask of the dialog.
void list_window::add_chosen_files(bool playlists) {
    file_dialog chooser(true, nullptr, nullptr, open_flags, core::build_openfile_mask(playlists).c_str(), hwnd);
    if (chooser.modal() != IDOK)
        return;
    std::vector<std::wstring> paths = chooser.get_paths();
    // Sorting puts the paths in a fixed order, whatever order the dialog gave. It compares
    // character codes, so "track10" comes before "track2".
    std::ranges::sort(paths);
    tell_of_unread(hwnd, put_paths(player(), paths, -1));
}

void list_window::add_files_command() {
    add_chosen_files(false);
}

void list_window::add_playlist_file_command() {
    add_chosen_files(true);
}

void list_window::add_folder_command() {
    folder_dialog chooser(true);
    chooser.show_subfolder_check = true;
    if (chooser.modal(hwnd) != IDOK)
        return;
    // This outlives the edit, so that the box telling of unread paths opens after the view has
    // caught up. Without an active playlist it stays empty and nothing is added.
    unread_paths unread;
    edit_list([&](playlist& list) { unread.add_folder_to(list, chooser.get_path(), chooser.get_subfolder()); });
    tell_of_unread(hwnd, unread);
}

void list_window::add_url_command() {
    const std::wstring url = ask_for_url(hwnd);
    if (url.empty())
        return;
    unread_paths unread;
    edit_list([&](playlist& list) { unread.add_to(list, url); });
    tell_of_unread(hwnd, unread);
}

void list_window::save_playlist_command() {
    if (refuses_while_busy())
        return;
    file_dialog chooser(false, L"vpl", nullptr, save_flags, playlist_formats, hwnd);
    if (chooser.modal() != IDOK || chooser.get_path().empty())
        return;
    const std::wstring path = chooser.get_path();
    // The error code is fetched right after the failed save, because another system call in
    // between could replace it.
    if (playlist* list = view.active_playlist(); list && !list->save(path.c_str()))
        show_job_ending(hwnd, list_save_words, failed_list_save(path, GetLastError()));
}
