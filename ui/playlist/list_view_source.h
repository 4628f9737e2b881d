// Lets other libraries read and steer the rows of one player's list window.
#pragma once

#include "contracts/view_source.h"

class playlist_view;

// Holds nothing but the player's id, so it can exist before the window opens and after it closes.
class list_view_source : public static_component<view_source> {
public:
    // `main_player_id` or `mini_player_id`.
    explicit list_view_source(int player_id) : player_id_(player_id) {}

    bool is_main_list() override;
    int get_count() override;
    // Appends to `rows` without clearing it, as get_selected_data does to `tracks`.
    void get_selected_indices(std::vector<int>& rows) override;
    void get_selected_data(std::vector<list_info*>& tracks) override;
    int get_selected_count() override;
    void select(int row, bool on) override;
    void ensure_visible(int row) override;
    int get_top_index() override;
    void set_top_index(int row) override;
    int get_count_per_page() override;
    // Null while the window is not open.
    data_object* create_data_object(const std::vector<list_info>& tracks) override;

private:
    // Null while the player has no list window, so each caller tests the result.
    playlist_view* open_view() const;

    int player_id_;
};
