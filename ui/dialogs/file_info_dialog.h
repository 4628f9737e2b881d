// Shows a track's properties, and edits its tag. There is one such dialog. UI thread only.
#pragma once

#include <windows.h>

#include "contracts/info_list.h"
#include "contracts/list_info.h"

// `track` is an entry of the main player's active playlist. An open dialog changes to it.
void show_file_info(HWND owner, const list_info& track);

// What a network stream says of itself; ignored unless the dialog shows that entry.
void update_file_info(const list_info& track, const info_list& info);
