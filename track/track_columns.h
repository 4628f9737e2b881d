// The columns in which both track windows list tracks. UI thread.
#pragma once

#include <span>

class list_ctrl;

struct track_column {
    const wchar_t* header;
    int format; // LVCFMT_
    int width;  // pixels; 0 shares what the others leave of the list, -1 hides the column
};

// Wide enough for "00:00:00.000" in the list font.
constexpr int time_column_width = 92;

void insert_track_columns(list_ctrl& rows, std::span<const track_column> columns);
