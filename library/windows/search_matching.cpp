/*
 * Picks the candidates that match a query and returns their indices. The condition is formatted
 * for each candidate, and the text is then either read as a number or searched for the keywords. A
 * sort format, if there is one, is applied to the hits alone at the end.
 */
#include "library/windows/search_matching.h"

#include <algorithm>

#include "common/core/core.h"
#include "common/core/text.h"
#include "library/search_order.h"

namespace {

bool matches_keywords(const std::wstring& text, const std::vector<std::wstring_view>& pieces, bool all) {
    const auto occurs = [&](std::wstring_view piece) { return text.find(piece) != std::wstring::npos; };
    return all ? std::ranges::all_of(pieces, occurs) : std::ranges::any_of(pieces, occurs);
}

} // namespace

std::optional<std::vector<std::size_t>> find_hits(const std::vector<list_info>& candidates, const search_query& query) {
    std::vector<std::size_t> hits;
    if (query.mode == search_mode::truth) {
        if (query.condition.empty())
            return hits;
        // A text that is not a number counts as 0, so the candidate is no hit.
        for (std::size_t index = 0; index < candidates.size(); ++index)
            if (parse_int(core::title_format(query.condition.c_str(), &candidates[index])).value_or(0) != 0)
                hits.push_back(index);
    } else {
        if (query.condition.empty() || query.keyword.empty())
            return std::nullopt;
        const std::wstring keyword = lower_case(query.keyword);
        // The pieces are views into `keyword`, which must stay alive and unchanged while they are
        // used. For "live|2004" the text "live 2005.mp3" is a hit with any keyword but not with
        // all.
        const std::vector<std::wstring_view> pieces = split(keyword, L'|');
        const bool all = query.mode == search_mode::all_keywords;
        for (std::size_t index = 0; index < candidates.size(); ++index)
            if (matches_keywords(lower_case(core::title_format(query.condition.c_str(), &candidates[index])), pieces,
                                 all))
                hits.push_back(index);
    }
    if (!query.sort_format.empty())
        sort_by_format(hits, candidates, query.sort_format);
    return hits;
}

void sort_by_format(std::vector<std::size_t>& hits, const std::vector<list_info>& candidates,
                    const std::wstring& format) {
    // The records point into `candidates`, so subtracting its start gives the index back: the
    // record at `data() + 4` becomes hit 4. The sort may reorder the pointers but must not move
    // the tracks.
    std::vector<list_info*> records;
    records.reserve(hits.size());
    for (std::size_t hit : hits)
        records.push_back(const_cast<list_info*>(&candidates[hit]));
    // The sort takes no format argument, so this must be set before the call.
    search_sort_format = format;
    sort_search_results(records.data(), records.data() + records.size());
    for (std::size_t place = 0; place < records.size(); ++place)
        hits[place] = static_cast<std::size_t>(records[place] - candidates.data());
}
