// The list control that shows the active playlist of one player. UI thread only.
//
// It is a virtual list (LVS_OWNERDATA): a row is nothing but an index, and its texts are read from the playlist when
// it is painted. The cost of showing a playlist therefore does not depend on its length, and no row can outlive its
// entry. A run of changes to the playlist reaches the control in one step, in `catch_up`.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/core/handles.h"
#include "common/ui/dib.h"
#include "common/ui/list_ctrl.h"
#include "contracts/list_info.h"
#include "ui/messages.h"

class bitmap_slider;
class play_manager;
class playlist;

class playlist_view : private list_ctrl {
public:
    explicit playlist_view(bool main_player) : main_player_(main_player) {}

    using list_ctrl::get_count_per_page;
    using list_ctrl::get_top_index;
    using list_ctrl::hwnd;
    using list_ctrl::init;

    // Right after `init`. The slider stands in for the scroll bar, one position for each row.
    void setup(bitmap_slider* slider);
    void set_font(const wchar_t* face, int points);
    // Takes the font and the choice between icons and numbers from the settings.
    void apply_settings();
    void place(const RECT& rect);

    play_manager& player() const;
    // Null while the player has none.
    playlist* active_playlist() const;

    int row_count();
    // -1 when the active playlist has no such entry.
    int row_of(const std::wstring& entry_id) const;
    std::wstring row_text(int row) const;
    std::wstring row_time(int row) const;
    // Shown in place of the entry's display text until the entry is updated, or the list is sorted or shown anew.
    void set_row_text(const std::wstring& entry_id, std::wstring text);

    std::vector<int> selected_rows();
    std::vector<list_info*> selected_entries();
    // -1, or null, when no row is selected.
    int first_selected_row();
    list_info* first_selected_entry();
    int selected_count();
    void select(int row, bool on);
    void select_all();
    void clear_selection();
    // Makes the row the only selected one, and brings it into view.
    void go_to_row(int row);
    // Moves the selected entries within the playlist; they stop at either end and keep the gaps between them.
    void move_selection(int delta);

    void scroll_into_view(int row);
    void scroll_to(int top_row);
    void sync_scroll_slider();
    // Of a point in client coordinates; -1 outside every row.
    int row_at(POINT point);

    // Takes `track` as the playing one and, when it plays from the list on show, goes to its row.
    void show_playing_track(const list_info& track);
    void clear_playing_track();

    // What a `player_listener` hears; see row_listener.h. Reports about other playlists change nothing.
    void on_track_added();
    void on_track_inserted(int index, const list_info* entry);
    void on_track_deleted(int index);
    void on_list_sorted();
    void on_track_info_updated(const list_info* entry);
    void on_active_playlist_changed();
    // Happens by itself, soon after a change or before the rows are used. It stops a player whose track was removed,
    // and sends the owner `msg_rows_changed`.
    void catch_up();

    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF back_colour = RGB(255, 255, 255);
    COLORREF selection_colour = RGB(132, 255, 0);
    // False shows row numbers in place of icons.
    bool icon_mode = true;
    // Its `entry_id` marks the playing row.
    list_info playing_track;

private:
    enum class gesture { none, range, reorder };
    enum timer_id : UINT_PTR { catch_up_timer = 0x5650, reorder_timer };

    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void deinit() override;
    bool has_bitmap_bars() const override { return true; }
    bool on_timer(UINT_PTR id);

    list_info* entry_at(int row) const;
    // These two serve long runs of rows, and so go straight to the control's own procedure.
    std::vector<int> marked_rows() const;
    void mark_rows(std::span<const int> rows);
    void mark_all_rows(bool selected);
    void focus_row(int row);
    void fall_behind();
    void hold_selection(int inserted_row);
    void restore_selection();
    void stop_if_track_removed();

    // playlist_view_drawing.cpp
    void load_icons();
    LRESULT on_reflected_notify(NMHDR& notification);
    void draw_row(HDC dc, int row);

    // playlist_view_input.cpp
    LRESULT on_input(UINT message, WPARAM wparam, LPARAM lparam);
    void select_range(int from, int to);
    void select_nothing_but(int from, int to);
    bool extend_selection_by_key(WPARAM key);
    std::optional<int> row_after_key(WPARAM key);
    void on_left_button_down(POINT point, WPARAM keys);
    void extend_selection_to(int row);
    void on_mouse_move(POINT point, WPARAM keys);
    void on_left_button_up(POINT point);
    bool on_right_button_down(POINT point);
    void reorder_step();
    int row_dragged_to(POINT point);
    void end_gesture();

    const bool main_player_;
    bitmap_slider* slider_ = nullptr;
    unique_font normal_font_, bold_font_;
    dib playing_icon_, normal_icon_;

    gesture gesture_ = gesture::none;
    bool rows_moved_ = false;
    // Where ranges start, and the row on which a reordering drag stands.
    int anchor_row_ = -1;

    std::unordered_map<std::wstring, std::wstring> row_texts_;
    bool behind_ = false;
    // The ids of the selected entries, while insertions and removals shift the rows under the control.
    std::optional<std::vector<std::wstring>> held_selection_;
    // The playing track, when a removal may have hit it.
    std::wstring endangered_id_;
};
