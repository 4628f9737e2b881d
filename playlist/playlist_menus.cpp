/*
 * Shows the player's playlists as rows of two dynamic menus and carries out the chosen row. Lists
 * are looked up by index at each call, so an index without a list gives a null caption or does
 * nothing. Neither menu acts while the active playlist is busy.
 */
#include "playlist/playlist_menus.h"

#include "common/core/product.h"
#include "common/core/text.h"
#include "playlist/player.h"
#include "playlist/player_playlist.h"

#include <algorithm>

namespace {

// Playlist n sits at row n + 2: with three playlists the menu has five rows, and row 4 is playlist
// 2.
enum send_item : int { send_to_new, send_separator, send_to_first };

bool is_active(player& owner, int index) {
    playlist* list = owner.playlist_at(index);
    // Without the null test, an index without a list would count as active when the player has no
    // active playlist.
    return list && list == owner.get_active_playlist();
}

bool refuse_while_busy(player& owner) {
    playlist* active = owner.get_active_playlist();
    if (!active || !active->is_busy())
        return false;
    MessageBoxW(nullptr, L"현재 목록창에 리스트업 중입니다\n완료후 작업이 가능합니다", product_name, MB_OK);
    return true;
}

std::wstring unused_playlist_name(player& owner) {
    std::vector<playlist*> lists = owner.get_playlists();
    std::wstring name = default_playlist_name;
    for (int number = 2; std::ranges::count(lists, name, &playlist::get_name) > 0; ++number)
        name = format_wide(L"%s (%d)", default_playlist_name, number);
    return name;
}

} // namespace

int playlist_switch_menu::get_count() {
    return player_.playlist_count();
}

void playlist_switch_menu::get_caption(int index, const wchar_t** caption) {
    playlist* list = player_.playlist_at(index);
    *caption = list ? list->get_name() : nullptr;
}

void playlist_switch_menu::execute(int index, const std::vector<list_info*>&) {
    if (refuse_while_busy(player_) || is_active(player_, index))
        return;
    if (playlist* list = player_.playlist_at(index))
        player_.set_active_playlist(list->get_id());
}

bool playlist_switch_menu::is_radio_checked(int index) {
    return is_active(player_, index);
}

int playlist_send_menu::get_count() {
    return send_to_first + player_.playlist_count();
}

// A playlist's caption lives in `caption_`, so its pointer holds only until the next such call.
void playlist_send_menu::get_caption(int index, const wchar_t** caption) {
    if (index == send_to_new)
        *caption = L"보내기|새 재생 목록";
    else if (index == send_separator)
        *caption = L"보내기|-";
    else if (playlist* list = player_.playlist_at(index - send_to_first))
        *caption = (caption_ = format_wide(L"보내기|%s", list->get_name())).c_str();
    else
        *caption = nullptr;
}

void playlist_send_menu::execute(int index, const std::vector<list_info*>& selection) {
    if (refuse_while_busy(player_))
        return;
    if (index == send_to_new) {
        player_.add_playlist(unused_playlist_name(player_).c_str(), false);
        // The new list is expected last: two lists become three, the count is 5 and the index 4.
        index = get_count() - 1;
    }
    if (player_playlist* target = player_.own_playlist_at(index - send_to_first))
        target->append_entries(selection);
}

// `append_entries` tells no listener, so the list on show must not be a target.
bool playlist_send_menu::is_disabled(int index) {
    return is_active(player_, index - send_to_first);
}
