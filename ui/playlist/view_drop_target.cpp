/*
 * Handles a drag over the list. While it lasts, a timer started by DragOver scrolls one row per
 * tick near the top or bottom edge; DragLeave and Drop stop it. on_drop then adds what was
 * dropped, paths through put_paths and tracks straight into the active playlist.
 */
#include "ui/playlist/view_drop_target.h"

#include "common/ui/window.h"
#include "contracts/playlist.h"
#include "ui/playlist/list_edits.h"
#include "ui/playlist/playlist_view.h"

namespace {

constexpr unsigned edge_scroll_ms = 20;
constexpr int edge_pixels = 5;

} // namespace

view_drop_target::view_drop_target(playlist_view& view) : drop_target(view.hwnd), view_(view) {}

HRESULT view_drop_target::DragOver(DWORD key_state, POINTL point, DWORD* effect) {
    // DragOver comes again and again; setting the timer each time would keep putting off its tick.
    if (!is_running())
        set(edge_scroll_ms);
    return drop_target::DragOver(key_state, point, effect);
}

HRESULT view_drop_target::DragLeave() {
    kill();
    return drop_target::DragLeave();
}

HRESULT view_drop_target::Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) {
    kill();
    return drop_target::Drop(data, key_state, point, effect);
}

void view_drop_target::on_timer() {
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    const RECT list = screen_rect_of(window());
    // With the list from 100 to 400, it scrolls up above 105 and down below 395.
    if (cursor.y < list.top + edge_pixels)
        view_.scroll_to(view_.get_top_index() - 1);
    else if (cursor.y > list.bottom - edge_pixels)
        view_.scroll_to(view_.get_top_index() + 1);
}

bool view_drop_target::on_drop(const FORMATETC* format, STGMEDIUM& medium, DWORD*, POINTL* point) {
    std::vector<std::wstring> paths;
    std::vector<list_info*> tracks;
    playlist* list = view_.active_playlist();
    if (!list || !drop_list(format->cfFormat, medium, paths, tracks))
        return false;
    POINT place{point->x, point->y};
    ScreenToClient(window(), &place);
    // Negative when no row is under the cursor; tracks then go to the end.
    const int row = view_.row_at(place);
    view_.clear_selection();
    if (tracks.empty())
        tell_of_unread(GetAncestor(window(), GA_ROOT), put_paths(view_.player(), paths, row));
    else if (row >= 0)
        list->insert_entries(row, tracks);
    else
        list->add_entries(tracks);
    return true;
}
