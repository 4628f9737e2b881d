// Reads and steers the rows of a playlist on show: the playlist window's or the mini player's. UI thread only.
// While its window does not exist, every operation does nothing and answers 0 or null.
#pragma once

#include "contracts/component.h"

#include <vector>

class data_object;
class list_info;

class view_source : public component {
public:
    static constexpr GUID kind = make_guid("{BBB71D92-B5CE-41EE-88F1-8740B34A4502}");

    virtual bool is_main_list() = 0;
    virtual int get_count() = 0;
    virtual void reserved(int) {}
    // Both append, in row order. The records stay the playlist's.
    virtual void get_selected_indices(std::vector<int>& rows) = 0;
    virtual void get_selected_data(std::vector<list_info*>& tracks) = 0;
    virtual int get_selected_count() = 0;
    // Sets or clears both the selection and the focus of the row.
    virtual void select(int row, bool on) = 0;
    virtual void ensure_visible(int row) = 0;
    virtual int get_top_index() = 0;
    virtual void set_top_index(int row) = 0;
    // The number of fully visible rows.
    virtual int get_count_per_page() = 0;
    // A new object, with one reference, that holds copies of the records.
    virtual data_object* create_data_object(const std::vector<list_info>& tracks) = 0;
};
