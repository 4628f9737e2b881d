// The order of the search window's results: by the text that a title format makes of each record, ignoring the case
// of ASCII letters. Runs on the search window's thread.
#pragma once

#include "contracts/list_info.h"

#include <string>

// Filled by the search window from its sort field before each search.
extern std::wstring search_sort_format;

// Orders the records by `search_sort_format`; records that compare equal end in no particular order. Each record is
// formatted once.
void sort_search_results(list_info** first, list_info** last);
// Whether `a` comes before `b`. A record that cannot be formatted counts as having the empty text.
bool search_result_less(const list_info* a, const list_info* b);
