// The orders into which a playlist can be sorted.
#pragma once

#include "contracts/playlist.h"

#include <vector>

// Entries with equal keys keep their order; an unknown key changes nothing. `format` serves `sort_key::format`.
void order_entries(std::vector<list_info*>& entries, sort_key key, const wchar_t* format);
