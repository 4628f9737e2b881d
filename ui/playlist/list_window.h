// What the playlist window and the mini player share: a skinned window round a `playlist_view` with a scroll slider,
// and the commands on the list. They act on the active playlist of the window's player. UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "common/ui/bitmap_slider.h"
#include "common/ui/dialog.h"
#include "contracts/playlist.h"
#include "contracts/skin_provider.h"
#include "ui/playlist/playlist_view.h"

class menu_manager;

class list_window : public dialog {
public:
    using selection = std::vector<list_info*>;

    void play_entries(const selection& entries);
    void go_to_playing_command();
    void select_all() { view.select_all(); }

    void delete_entries(const selection& entries, bool all);
    // Removes all other entries.
    void crop_command(const selection& entries);
    void remove_duplicates_command();
    void remove_missing_command();

    // False when the clipboard did not take the paths.
    bool copy_entries(const selection& entries);
    void cut_entries(const selection& entries);
    void paste_entries();
    static bool can_paste();

    void sort_command(sort_key key);
    void sort_selection_command(sort_key key);

    void add_files_command();
    void add_folder_command();
    void add_url_command();
    void add_playlist_file_command();
    void save_playlist_command();

    void show_add_menu();
    void show_delete_menu();
    void scroll_line_up() { view.scroll_to(view.get_top_index() - 1); }
    void scroll_line_down() { view.scroll_to(view.get_top_index() + 1); }

    // Of the whole window; never below the skin's own size.
    void set_size(int width, int height);

    // Tells the user so when a bulk add is running.
    bool refuses_while_busy();

    bool pretranslate_message(MSG* message) override;

    playlist_view view;

protected:
    // How the two windows differ.
    struct traits {
        bool main_player;
        int skin_type;
        int list_rect, slider_rect, colour_sample_rect;
        int slider_tile, slider_thumb;
        unsigned add_button, delete_button;
        int row_menu, add_menu, delete_menu;
        int key_context;
        const GUID* key_scope;
    };

    explicit list_window(const traits& own) : view(own.main_player), traits_(own) {}

    // Handles what the windows have in common.
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    play_manager& player() const { return view.player(); }
    void show_message(const wchar_t* text) const;

    void load_skin(bool show_panel);
    void unload_skin();
    void set_up_list(COLORREF text_colour, COLORREF selection_colour);
    // Places the window's contents after its size has changed.
    virtual void relayout() = 0;
    // Where the window is, or would be if it were not minimised.
    RECT restored_rect() const { return restored_rect_; }
    // Fits the list and its slider to the window's size.
    void lay_out_list();
    // How much larger than its design the window is.
    SIZE growth() const;
    COLORREF skin_colour_in(int rect_id) const;
    // On the screen.
    RECT button_rect(unsigned id) const;
    // The chosen item gets the selected entries, or none.
    void show_menu(int menu, POINT point, UINT flags, bool for_selection);
    void track_menu(menu_manager& menus, HMENU popup, POINT point, UINT flags, bool for_selection);

    component_ptr<skin_provider> provider_;
    skin* skin_ = nullptr;

private:
    LRESULT on_list_notification(NMHDR& notification);
    void edit_list(const std::function<void(playlist&)>& edit);
    void add_chosen_files(bool playlists);

    const traits traits_;
    bitmap_slider scroll_slider_;
    RECT restored_rect_{};
};
