/*
 * Checks the matching and sorting of find_hits on three fixed records, with neither a window nor a
 * running program. Each test goes through one helper that returns the indexes of the matching
 * records in result order. An empty list means that a search ran and found nothing, while nullopt
 * means that there was nothing to search by, and the tests keep the two apart.
 */
#include "library/windows/search_matching.h"

#include <gtest/gtest.h>

namespace {

using numbers = std::vector<std::size_t>;

// The expected numbers in the tests are positions in this list, so a record put in or moved
// changes them.
const std::vector<list_info> candidates = {
    {.path = L"C:\\Love Song.mp3", .artist = L"beta", .title = L"사랑 노래"},
    {.path = L"C:\\live 2004.ogg", .artist = L"Alpha", .title = L" live"},
    {.path = L"C:\\other.wav", .artist = L"gamma", .title = L"12abc"},
};

std::optional<numbers> hits(const std::wstring& condition, const std::wstring& keyword, search_mode mode,
                            const std::wstring& sort = {}) {
    return find_hits(candidates, {condition, keyword, mode, sort});
}

} // namespace

TEST(search_matching, keywords_are_pieces_between_bars_found_in_any_case) {
    struct row {
        const wchar_t* condition;
        const wchar_t* keyword;
        search_mode mode;
        numbers expected;
    };
    // A bar at the end leaves an empty piece, which every title contains, so "nothing|" hits all
    // three. In the last row 12abc counts as true by its leading digits, while the other titles
    // start with no number.
    const row rows[] = {
        {L"%title%", L"LIVE|사랑", search_mode::any_keyword, {0, 1}},
        {L"%title%", L"nothing|", search_mode::any_keyword, {0, 1, 2}},
        {L"$fname(%file%)", L"live|2004", search_mode::all_keywords, {1}},
        {L"$fname(%file%)", L"live|2005", search_mode::all_keywords, {}},
        {L"%title%", L" live", search_mode::any_keyword, {1}},
        {L"%title%", L"사랑 노래|x", search_mode::any_keyword, {0}},
        {L"%title%", L"", search_mode::truth, {2}},
    };
    for (const row& r : rows)
        EXPECT_EQ(hits(r.condition, r.keyword, r.mode), r.expected) << r.condition << L" " << r.keyword;
}

TEST(search_matching, a_truth_is_a_number_other_than_zero) {
    for (const wchar_t* text : {L"0", L"", L"-0", L"a1"})
        EXPECT_EQ(hits(text, {}, search_mode::truth), numbers{}) << text;
    // The condition is a constant here, so it holds for each record or for none; the leading 3 is
    // enough.
    EXPECT_EQ(hits(L"3x", {}, search_mode::truth), (numbers{0, 1, 2}));
    EXPECT_EQ(hits(L"$if(eql(%artist%,\"beta\"),1,0)", {}, search_mode::truth), numbers{0});
}

TEST(search_matching, without_condition_or_keyword_a_keyword_search_matches_nothing_at_all) {
    EXPECT_EQ(hits(L"", L"a", search_mode::any_keyword), std::nullopt);
    EXPECT_EQ(hits(L"%title%", L"", search_mode::all_keywords), std::nullopt);
}

TEST(search_matching, hits_are_sorted_by_a_format_in_any_case) {
    // The sort keys are beta, Alpha and gamma, which gives 1, 0, 2. The second format turns beta
    // into an empty key, and that moves record 0 to the front.
    EXPECT_EQ(hits(L"%file%", L"c:", search_mode::any_keyword, L"%artist%"), (numbers{1, 0, 2}));
    EXPECT_EQ(hits(L"%file%", L"c:", search_mode::any_keyword, L"$if(eql(%artist%,\"beta\"),\"\",%artist%)"),
              (numbers{0, 1, 2}));
}
