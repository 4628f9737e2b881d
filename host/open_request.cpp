/*
 * Turns command-line arguments into a request, packs it for the way to another process, and
 * carries it out on the main player's active playlist. A packed request is unpacked by the same
 * parser that reads the command line, so both forms follow one set of rules. While paths are being
 * added, current_open points to state on the stack of carry_out; finish_open_cut_short uses it to
 * finish the replacement from outside that call. Playback starts only after the old rows have been
 * dealt with.
 */
#include "host/open_request.h"

#include "common/core/app_keys.h"
#include "common/core/core.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/ui/unread_paths.h"
#include "contracts/play_manager.h"
#include "contracts/view_source.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::wstring_view append_switch = L"/add";

// An address counts by its "://" alone and is not looked up; for any other path the file that
// container_file_of gives must exist.
bool names_something(const std::wstring& path) {
    return path.find(L"://") != path.npos || file_exists(std::wstring(container_file_of(path)));
}

unread_paths add_paths(playlist& list, std::vector<std::wstring> paths, bool& added) {
    unread_paths unread;
    std::ranges::sort(paths);
    // The call stands before the ||, so it runs whatever added already holds.
    added = unread.add_all_to(list, paths) || added;
    return unread;
}

// The open whose add is under way, while it is.
struct open_under_way {
    playlist& list;
    std::optional<replaced_rows>& old_rows;
    // The old rows stay in the list during the add, so a larger count than this means that
    // something was read.
    std::size_t rows_before;
};

open_under_way* current_open = nullptr;

int first_selected_row() {
    std::vector<int> rows;
    if (auto view = find_component<view_source>([](view_source& view) { return view.is_main_list(); }))
        view->get_selected_indices(rows);
    return rows.empty() ? 0 : rows.front();
}

} // namespace

open_request open_request::from_arguments(const std::vector<std::wstring>& arguments) {
    open_request request;
    for (const std::wstring& argument : arguments) {
        if (equal_ignoring_case(argument, append_switch))
            request.append = true;
        else if (!argument.empty())
            request.paths.push_back(argument.find(L"://") == argument.npos ? full_path(argument) : argument);
    }
    return request;
}

std::wstring open_request::pack() const {
    // Without /add the first piece is empty: the single path C:\a.mp3 packs as a null and the
    // path, and from_arguments skips the empty piece.
    std::wstring packed(append ? append_switch : L"");
    for (const std::wstring& path : paths)
        packed += L'\0' + path;
    return packed;
}

std::wstring open_request::arguments() const {
    std::wstring line(append ? append_switch : L"");
    for (const std::wstring& path : paths)
        line.append(line.empty() ? L"\"" : L" \"").append(path).append(L"\"");
    return line;
}

open_request open_request::unpack(std::wstring_view packed) {
    auto arguments = split(packed, L'\0');
    return from_arguments({arguments.begin(), arguments.end()});
}

void carry_out(const open_request& request, HWND owner) {
    playlist* list = core::get_player(true)->get_active_playlist();
    // A mistyped name or an unknown switch must not cost the user the playlist.
    if (!list || std::ranges::none_of(request.paths, names_something))
        return;
    bool append = request.append || start_choices::load().shell_appends;
    std::optional<replaced_rows> old_rows;
    if (!append)
        old_rows.emplace(*list);
    bool added = false;
    const unsigned generation = stop_signal::download_generation();
    open_under_way under_way{*list, old_rows, list->get_entries().size()};
    // An open can begin while another is under way, so the outer one is put back afterwards.
    open_under_way* const outer = std::exchange(current_open, &under_way);
    const unread_paths unread = add_paths(*list, request.paths, added);
    current_open = outer;
    // A close refused meanwhile gave the add up, and the program is about to end: nothing begins to play.
    const bool given_up = stop_signal::download_generation() != generation;
    if (old_rows) {
        old_rows->finish(*list, added);
        if (added && !given_up)
            play_active_playlist();
    }
    tell_of_unread(owner, unread);
}

void finish_open_cut_short() {
    // Emptying old_rows also tells a carry_out that does go on that the replacement is finished,
    // so it neither finishes it twice nor plays.
    open_under_way* const cut_short = std::exchange(current_open, nullptr);
    if (cut_short && cut_short->old_rows)
        std::exchange(cut_short->old_rows, std::nullopt)
            ->finish(cut_short->list, cut_short->list.get_entries().size() > cut_short->rows_before);
}

void play_active_playlist() {
    play_manager* player = core::get_player(true);
    playlist* list = player->get_active_playlist();
    const list_info* track = list ? list->entry_at(first_selected_row()) : nullptr;
    if (!track)
        return;
    if (player->is_playing())
        player->stop(stop_reason::replaced);
    player->set_playing_playlist(list->get_id());
    player->play(*track);
}
