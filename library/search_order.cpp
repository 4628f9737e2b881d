/*
 * Compares and sorts records by the lower-cased text that search_sort_format makes of them; both
 * functions go through sort_key, so they agree on the order.
 */
#include "library/search_order.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <algorithm>
#include <vector>

std::wstring search_sort_format;

namespace {

std::wstring sort_key(const list_info* record) {
    return lower_case(core::title_format(search_sort_format.c_str(), record));
}

} // namespace

bool search_result_less(const list_info* a, const list_info* b) {
    return sort_key(a) < sort_key(b);
}

void sort_search_results(list_info** first, list_info** last) {
    if (last - first < 2)
        return;
    // The keys are made up front, as a comparison that formatted both records would repeat that
    // work many times over.
    std::vector<std::pair<std::wstring, list_info*>> keyed;
    keyed.reserve(last - first);
    for (list_info** record = first; record != last; ++record)
        keyed.emplace_back(sort_key(*record), *record);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, record] : keyed)
        *first++ = record;
}
