// The last search of the library search window, its recent inputs and its result list, kept in "search.xml" of the
// library's data folder so that the window shows them again when it opens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contracts/list_info.h"

enum class search_source : int { library = 0, results = 1, folder = 2 };

struct saved_search {
    search_source source = search_source::library;
    std::wstring folder;
    std::wstring condition;
    std::wstring keyword;
    int mode = 0;
    std::wstring sort_format;
    std::vector<std::wstring> recent_folders;
    std::vector<std::wstring> recent_conditions;
    std::vector<std::wstring> recent_sorts;
    std::vector<list_info> results;
};

// Nothing when the file holds no search.
std::optional<saved_search> load_saved_search();
// False when the file could not be written; it then stays as it was.
bool save_search(const saved_search& search);
// Where it is kept.
std::wstring saved_search_file();
