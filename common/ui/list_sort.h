#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/export.h"

class list_ctrl;

// Sorts the rows of a list by one column. While the object exists, the rows' item data are its own.
class VUMO_API list_sort {
public:
    enum sort_data_type { sort_integer = 1, sort_text = 2, sort_float = 4 };

    list_sort(list_ctrl* list, int column);
    list_sort(const list_sort&) = delete;
    list_sort& operator=(const list_sort&) = delete;
    virtual ~list_sort();

    // `sort_text` ignores case. A text that starts with no number counts as 0.
    void sort(bool ascending, sort_data_type type);

protected:
    // `how` is the type, negated for descending order.
    static int CALLBACK compare(LPARAM a, LPARAM b, LPARAM how);

private:
    struct sort_entry {
        LPARAM data;
        std::wstring text;
    };

    list_ctrl* list_;
    std::vector<sort_entry> entries_;
};
