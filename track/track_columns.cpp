/*
 * Fills a list with the track columns, working out the widths once, from the list's client width
 * at the time of the call. The path column is put before or after the table's columns, whichever
 * the caller asks for.
 */
#include "track/track_columns.h"

#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

struct track_column {
    const wchar_t* header;
    int format; // LVCFMT_
    int width;  // pixels; 0 shares what the others leave of the list, -1 hides the column
};

// Wide enough for "00:00:00.000" in the list font.
constexpr int time_column_width = 92;

constexpr track_column path{L"Path", LVCFMT_LEFT, -1};
constexpr track_column fields[] = {
    {L"트랙", LVCFMT_CENTER, 40},
    {L"시작시간", LVCFMT_CENTER, time_column_width},
    {L"길이", LVCFMT_CENTER, time_column_width},
    {L"타이틀", LVCFMT_LEFT, 0},
    {L"아티스트", LVCFMT_LEFT, 0},
    {L"앨범", LVCFMT_LEFT, 0},
    {L"연도", LVCFMT_CENTER, 50},
    {L"장르", LVCFMT_CENTER, 70},
};

} // namespace

void insert_track_columns(list_ctrl& rows, path_column where) {
    std::vector<track_column> columns(std::begin(fields), std::end(fields));
    columns.insert(where == path_column::first ? columns.begin() : columns.end(), path);
    int fixed = 0, shares = 0;
    for (const track_column& column : columns) {
        fixed += std::max(column.width, 0);
        shares += column.width == 0;
    }
    // The fixed widths add up to 40 + 92 + 92 + 50 + 70 = 344, the hidden column's -1 counting as
    // 0. A list 1000 pixels wide leaves 656 for three sharing columns, 218 each.
    const int share = shares ? std::max(int(client_rect_of(rows.hwnd).right) - fixed, 0) / shares : 0;
    for (int index = 0; index < int(columns.size()); ++index) {
        const track_column& column = columns[std::size_t(index)];
        rows.insert_column(index, column.header, column.format, column.width == 0 ? share : std::max(column.width, 0));
    }
}
