#include "track/track_columns.h"

#include "common/ui/list_ctrl.h"
#include "common/ui/window.h"

#include <algorithm>

void insert_track_columns(list_ctrl& rows, std::span<const track_column> columns) {
    int fixed = 0, shares = 0;
    for (const track_column& column : columns) {
        fixed += std::max(column.width, 0);
        shares += column.width == 0;
    }
    const int share = shares ? std::max(int(client_rect_of(rows.hwnd).right) - fixed, 0) / shares : 0;
    for (int index = 0; index < int(columns.size()); ++index) {
        const track_column& column = columns[std::size_t(index)];
        rows.insert_column(index, column.header, column.format, column.width == 0 ? share : std::max(column.width, 0));
    }
}
