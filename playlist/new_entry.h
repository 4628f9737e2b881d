// What a record is given as it enters a playlist. Safe on any thread.
#pragma once

#include "contracts/list_info.h"

#include <string>

// The record with the display text that the title format makes of it; where that gives none, it keeps its own.
list_info with_display(list_info record, const std::wstring& format);
// The same, with an id that no other entry of this run has.
list_info new_entry(list_info record, const std::wstring& format);

std::wstring new_playlist_id();
