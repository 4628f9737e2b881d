// The rows, the selection, and keeping both in step with the playlist.
#include "ui/playlist/playlist_view.h"

#include <algorithm>
#include <climits>

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/bitmap_slider.h"
#include "common/ui/messages.h"
#include "common/ui/window.h"
#include "contracts/play_manager.h"
#include "ui/playlist/list_edits.h"
#include "ui/playlist/list_texts.h"
#include "ui/playlist/view_drop_target.h"

namespace {

// Keeps a virtual list control in step with the active playlist, whose entries supply the row
// texts. A reported change only marks the view as behind and starts a timer; where rows may shift,
// the selection is first saved as entry ids. `catch_up` then sets the new row count and turns the
// ids back into rows. It runs on the timer, before painting, and at the start of methods that need
// current rows, so code that must see the control as it was before a change has to avoid those
// methods.
constexpr int every_row = -1;
// How long the rows may lag behind a playlist that keeps changing.
constexpr UINT catch_up_ms = 30;

// Saves the control from working out, row by row, what to repaint.
class one_repaint {
public:
    explicit one_repaint(HWND list) : list_(list) { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }
    // Changes made while drawing was off left nothing to repaint, so the whole list is invalidated
    // once it is on again.
    ~one_repaint() {
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, FALSE);
    }

private:
    HWND list_;
};

} // namespace

void playlist_view::setup(bitmap_slider* slider) {
    slider_ = slider;
    constexpr DWORD styles = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER;
    send(LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
    send(LVM_SETBKCOLOR, 0, back_colour);
    set_text_bkcolor(back_colour);
    insert_column(0, L"Display");
    insert_column(1, L"Time");
    load_icons();
    apply_settings();
    // Registering the first drop target of the process takes milliseconds that the start would wait for.
    PostMessageW(hwnd, msg_accept_drops, 0, 0);
    // Ends in `scroll_to`, which catches up at once: the rows are there when this returns, and the
    // parent has already been sent `msg_rows_changed`.
    on_active_playlist_changed();
}

void playlist_view::deinit() {
    // Has to come before the base class lets go of the window, while `hwnd` is still valid.
    if (subclassed)
        RevokeDragDrop(hwnd);
    list_ctrl::deinit();
    hwnd = nullptr;
    slider_ = nullptr;
    gesture_ = gesture::none;
    behind_ = false;
    playing_track = {};
}

LRESULT playlist_view::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == msg_reflected_notify)
        return on_reflected_notify(*reinterpret_cast<NMHDR*>(lparam));
    if (message == WM_TIMER && on_timer(wparam))
        return 0;
    if (message == msg_accept_drops) {
        // OLE keeps its own reference to the drop target, so the local pointer may go at the end
        // of the statement.
        RegisterDragDrop(hwnd, com_ptr<IDropTarget>(new view_drop_target(*this)).get());
        return 0;
    }
    if (message == WM_CAPTURECHANGED)
        end_gesture();
    if (message == WM_KEYDOWN || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return on_input(message, wparam, lparam);
    // The control must know the current row count before it paints, or it would ask for rows the
    // playlist no longer has.
    if (message == WM_PAINT) {
        catch_up();
        sync_scroll_slider();
    }
    return list_ctrl::window_proc(message, wparam, lparam);
}

bool playlist_view::on_timer(UINT_PTR id) {
    if (id == catch_up_timer)
        catch_up();
    else if (id == reorder_timer)
        reorder_step();
    return id == catch_up_timer || id == reorder_timer;
}

play_manager& playlist_view::player() const {
    return *core::get_player(main_player_);
}

playlist* playlist_view::active_playlist() const {
    return player().get_active_playlist();
}

list_info* playlist_view::entry_at(int row) const {
    playlist* list = active_playlist();
    return list ? list->entry_at(row) : nullptr;
}

int playlist_view::row_count() {
    catch_up();
    return get_item_count();
}

int playlist_view::row_of(const std::wstring& entry_id) const {
    playlist* list = active_playlist();
    return list ? list->find_entry(entry_id.c_str()) : -1;
}

std::wstring playlist_view::row_text(int row) const {
    const list_info* entry = entry_at(row);
    if (!entry)
        return {};
    const auto replaced = row_texts_.find(entry->entry_id);
    return replaced == row_texts_.end() ? entry->display : replaced->second;
}

std::wstring playlist_view::row_time(int row) const {
    const list_info* entry = entry_at(row);
    return entry ? minutes_text(entry->length + 0.5) : std::wstring();
}

void playlist_view::set_row_text(const std::wstring& entry_id, std::wstring text) {
    if (row_of(entry_id) < 0)
        return;
    row_texts_[entry_id] = std::move(text);
    invalidate();
}

std::vector<int> playlist_view::selected_rows() {
    catch_up();
    return marked_rows();
}

// Reads the control as it stands, without `catch_up`, because `hold_selection` needs the marks
// from before a change. When all rows are selected they are simply counted up from 0; otherwise
// each search starts after the previous hit, so rows 2 and 5 are found from -1 and from 2. The
// result is in ascending order.
std::vector<int> playlist_view::marked_rows() const {
    std::vector<int> rows(get_selected_count());
    const bool all = std::ssize(rows) == get_item_count();
    for (int previous = -1; int& row : rows)
        previous = row = all ? previous + 1 : static_cast<int>(pass_on(LVM_GETNEXTITEM, previous, LVNI_SELECTED));
    return rows;
}

void playlist_view::mark_rows(std::span<const int> rows) {
    // Equal counts are taken to mean every row, so the rows must be distinct. This returns before
    // `one_repaint` is made, as a nested one would switch drawing back on too early.
    if (std::ssize(rows) == get_item_count())
        return mark_all_rows(true);
    const one_repaint repaint(hwnd);
    const LVITEMW mark{.state = LVIS_SELECTED, .stateMask = LVIS_SELECTED};
    for (int row : rows)
        pass_on(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&mark));
}

void playlist_view::mark_all_rows(bool selected) {
    const one_repaint repaint(hwnd);
    // With index -1 the control applies the state to all its items in a single message.
    set_item_state(every_row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

std::vector<list_info*> playlist_view::selected_entries() {
    std::vector<list_info*> entries;
    for (int row : selected_rows())
        if (list_info* entry = entry_at(row))
            entries.push_back(entry);
    return entries;
}

int playlist_view::first_selected_row() {
    return selected_count() > 0 ? get_next_item(-1, LVNI_SELECTED) : -1;
}

list_info* playlist_view::first_selected_entry() {
    return entry_at(first_selected_row());
}

int playlist_view::selected_count() {
    catch_up();
    return get_selected_count();
}

void playlist_view::select(int row, bool on) {
    if (row < 0 || row >= row_count())
        return;
    // Deselecting also takes the focus off the row; selecting leaves the focus to `focus_row`,
    // which keeps the scroll position.
    set_item_state(row, on ? LVIS_SELECTED : 0, on ? LVIS_SELECTED : LVIS_SELECTED | LVIS_FOCUSED);
    if (on)
        focus_row(anchor_row_ = row);
    invalidate();
}

// Some versions of the control scroll to the focus, which would pull the rows from under a drag.
void playlist_view::focus_row(int row) {
    const int top = get_top_index();
    set_item_state(row, LVIS_FOCUSED, LVIS_FOCUSED);
    if (get_top_index() != top)
        set_top_index(top);
}

void playlist_view::select_all() {
    catch_up();
    mark_all_rows(true);
}

void playlist_view::clear_selection() {
    catch_up();
    mark_all_rows(false);
}

// A row out of range still clears the selection, but selects nothing and does not scroll.
void playlist_view::go_to_row(int row) {
    clear_selection();
    select(row, true);
    scroll_into_view(row);
}

void playlist_view::move_selection(int delta) {
    std::vector<int> rows = selected_rows();
    if (rows.empty())
        return;
    // A selected row implies a playlist, since `catch_up` gives the control no rows without one.
    // The result is the distance actually moved: rows 1 and 3 sent up by 4 can go only 1, so delta
    // becomes -1 and rows 0 and 2 are marked.
    delta = move_entries(*active_playlist(), rows, delta);
    if (delta == 0)
        return;
    clear_selection();
    for (int& row : rows)
        row += delta;
    mark_rows(rows);
    focus_row(rows.back());
    rows_moved_ = true;
    invalidate();
}

void playlist_view::scroll_into_view(int row) {
    if (row < 0 || row >= row_count())
        return;
    const int page = std::max(1, get_count_per_page());
    // Scrolls no further than needed. With 10 rows to a page and row 25 wanted, the top must lie
    // in 16 to 25: a top of 0 becomes 16, 30 becomes 25, and 20 stays. A page of at least 1 keeps
    // the lower bound from passing the upper.
    scroll_to(std::clamp(get_top_index(), row - page + 1, row));
}

void playlist_view::scroll_to(int top_row) {
    catch_up();
    if (top_row != get_top_index())
        set_top_index(top_row);
    sync_scroll_slider();
}

void playlist_view::sync_scroll_slider() {
    if (!slider_)
        return;
    // The highest top row that still fills the page: 100 rows at 20 to a page give 80, and a list
    // shorter than the page gives 0.
    const int last_top = std::max(0, get_item_count() - get_count_per_page());
    if (slider_->get_range_max() != last_top)
        slider_->set_range(0, last_top);
    // While the user holds the slider, its position is left alone.
    if (!slider_->is_lbutton_down() && slider_->get_pos() != get_top_index())
        slider_->set_pos(get_top_index());
}

int playlist_view::row_at(POINT point) {
    catch_up();
    const RECT client = client_rect_of(hwnd);
    return PtInRect(&client, point) ? hittest(point, nullptr) : -1;
}

void playlist_view::show_playing_track(const list_info& track) {
    playing_track = track;
    // During a drag the selection belongs to the gesture, and going to the row would replace it.
    if (const int row = row_of(track.entry_id); row >= 0 && gesture_ == gesture::none)
        go_to_row(row);
    invalidate();
}

void playlist_view::clear_playing_track() {
    playing_track = {};
    invalidate();
}

void playlist_view::on_track_added() {
    fall_behind();
}

void playlist_view::on_track_inserted(int index, const list_info* entry) {
    // The entry is found at that index only if the report is about the active playlist.
    if (entry != entry_at(index))
        return;
    // The old selection is saved first, then the new entry joins it, so inserted entries come out
    // selected.
    hold_selection(index);
    held_selection_->push_back(entry->entry_id);
}

// The report names no playlist, so nothing is concluded from it until the removal can be seen.
void playlist_view::on_track_deleted(int index) {
    // No row reaches INT_MAX, so the marked rows are read unshifted. The id of a removed entry may
    // be held too; `restore_selection` drops it when it finds no row for it.
    hold_selection(INT_MAX);
    if (const list_info* entry = entry_at(index); entry && entry->entry_id == playing_track.entry_id)
        endangered_id_ = entry->entry_id;
}

// Needs no catching up: the row count is the same, and the rows read their texts anew when
// painted.
void playlist_view::on_list_sorted() {
    row_texts_.clear();
    invalidate();
}

void playlist_view::on_track_info_updated(const list_info* entry) {
    if (entry != entry_at(row_of(entry->entry_id)))
        return;
    row_texts_.erase(entry->entry_id);
    fall_behind();
}

void playlist_view::on_active_playlist_changed() {
    row_texts_.clear();
    // An empty held selection differs from none: `catch_up` clears the old marks and restores
    // nothing, and `hold_selection` will not read those marks as rows of the new playlist.
    held_selection_.emplace();
    anchor_row_ = -1;
    fall_behind();
    scroll_to(0);
}

void playlist_view::fall_behind() {
    // Further changes do not restart the timer, so a steady stream of them cannot put off the
    // update.
    if (!std::exchange(behind_, true))
        SetTimer(hwnd, catch_up_timer, catch_up_ms, nullptr);
}

// The marks still follow the old row numbers while the playlist already has the new entry. With
// rows 2 and 5 marked and an insertion at 3, the entries are now at 2 and 6. Only the first change
// needs this, as ids do not shift.
void playlist_view::hold_selection(int inserted_row) {
    fall_behind();
    if (held_selection_)
        return;
    held_selection_.emplace();
    for (int row : marked_rows())
        if (const list_info* entry = entry_at(row < inserted_row ? row : row + 1))
            held_selection_->push_back(entry->entry_id);
}

void playlist_view::catch_up() {
    // Cleared first, so that the calls below which catch up themselves return at once.
    if (!std::exchange(behind_, false))
        return;
    KillTimer(hwnd, catch_up_timer);
    playlist* list = active_playlist();
    const int count = list ? list->count() : 0;
    const int last_top = std::max(0, count - get_count_per_page());
    // LVSICF_NOSCROLL leaves the scroll position alone, so it is corrected before the count
    // shrinks: at 20 rows to a page, going from 100 rows to 30 moves a top of 60 to 10.
    if (get_top_index() > last_top)
        set_top_index(last_top);
    if (held_selection_)
        mark_all_rows(false);
    send(LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
    restore_selection();
    anchor_row_ = std::min(anchor_row_, count - 1);
    sync_scroll_slider();
    invalidate();
    // These two come last because they can set off other code that uses the view, which by now
    // matches the playlist.
    stop_if_track_removed();
    SendMessageW(GetParent(hwnd), msg_rows_changed, 0, 0);
}

void playlist_view::restore_selection() {
    const auto held = std::exchange(held_selection_, std::nullopt);
    if (!held)
        return;
    std::vector<int> rows;
    for (const std::wstring& id : *held)
        if (const int row = row_of(id); row >= 0)
            rows.push_back(row);
    if (rows.empty())
        return;
    // Inserted entries were added at the end of the held ids, so the rows may be out of order. The
    // lowest one on the list then gets the focus and becomes the anchor.
    std::ranges::sort(rows);
    mark_rows(rows);
    select(rows.back(), true);
}

// Stops the player only if the endangered track is still the playing one and no playlist of the
// player holds it any more. An entry found in another playlist plays on.
void playlist_view::stop_if_track_removed() {
    const std::wstring id = std::exchange(endangered_id_, {});
    if (id.empty() || id != playing_track.entry_id)
        return;
    const auto holds_track = [&](playlist* list) { return list->find_entry(id.c_str()) >= 0; };
    if (std::ranges::none_of(player().get_playlists(), holds_track))
        player().stop(stop_reason::command);
}
