// The rules by which the library search picks and orders its hits. Plain functions, for any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contracts/list_info.h"

enum class search_mode : int {
    any_keyword = 0,  // 논리합(OR)
    all_keywords = 1, // 논리곱(AND)
    truth = 2,        // 참/거짓(BOOL): the condition's number is not 0
};

struct search_query {
    std::wstring condition; // a title format
    std::wstring keyword;   // pieces joined with "|"
    search_mode mode = search_mode::any_keyword;
    std::wstring sort_format;
};

// The hits among the candidates, in candidate order, each a number into `candidates`; sorted when the query has a sort
// format. Nothing, rather than no hits, when the query cannot match at all: a keyword search without condition or
// keyword leaves the list as it is.
std::optional<std::vector<std::size_t>> find_hits(const std::vector<list_info>& candidates, const search_query& query);

// Orders tracks by the texts of a title format, in any letter case; ties end in no particular order. Only one
// thread at a time may sort.
void sort_by_format(std::vector<std::size_t>& hits, const std::vector<list_info>& candidates,
                    const std::wstring& format);
