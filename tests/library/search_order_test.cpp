// The order of the search window's results.
#include "tests/library/library_support.h"

#include "library/search_order.h"

#include <algorithm>
#include <random>

namespace {

// The path is made from the title, so records of equal title also have equal paths.
std::vector<list_info> titled(const texts& titles) {
    std::vector<list_info> records;
    for (const std::wstring& title : titles)
        records.push_back(list_info{.path = L"C:\\" + title + L".mp3", .title = title});
    return records;
}

texts titles_in(const std::vector<list_info*>& order) {
    texts titles;
    for (const list_info* record : order)
        titles.push_back(record->title);
    return titles;
}

// Sorts pointers and leaves the records where they are, so `records` must not grow or go away
// while the result is in use.
std::vector<list_info*> sorted(std::vector<list_info>& records, const wchar_t* format) {
    std::vector<list_info*> order;
    for (list_info& record : records)
        order.push_back(&record);
    // The format reaches the sort through this shared variable, not as an argument, so it must be
    // set first.
    search_sort_format = format;
    sort_search_results(order.data(), order.data() + order.size());
    return order;
}

TEST(search_order, sorts_by_the_formatted_text_ignoring_ascii_case) {
    auto records = titled({L"beta", L"Alpha", L"gamma", L"Zeta", L"_under"});
    // Letters compare as lower case, so "_" comes before them.
    EXPECT_EQ(titles_in(sorted(records, L"%title%")), (texts{L"_under", L"Alpha", L"beta", L"gamma", L"Zeta"}));

    // A record that cannot be formatted has the empty text, and comes first.
    records.push_back(list_info{.path = L"cdda://01|x.cda", .title = L"cd"});
    EXPECT_EQ(titles_in(sorted(records, L"%title%")).front(), L"cd");
    // A record that came before itself would break the strict ordering that sorting relies on.
    EXPECT_FALSE(search_result_less(&records[1], &records[1]));
    records = titled({L"SAME", L"same"});
    // False both ways means that the two rank as equal.
    EXPECT_FALSE(search_result_less(&records[0], &records[1]));
    EXPECT_FALSE(search_result_less(&records[1], &records[0]));

    // With no records, an empty range is passed, whose pointers may be null.
    for (std::size_t count : {0u, 1u}) {
        records = titled(texts(count, L"one"));
        EXPECT_EQ(sorted(records, L"%title%").size(), count);
    }
}

// The judge is the runtime's own case-insensitive comparison.
TEST(search_order, agrees_with_wcsicmp_on_many_records) {
    // The fixed seed gives the same titles in every run.
    std::mt19937 random(7);
    // Indexes 0 to 5 reach the six letters and leave out the closing null.
    std::uniform_int_distribution<int> letter(0, 5);
    constexpr wchar_t letters[] = L"aBcD가_";
    texts titles;
    for (int i = 0; i < 2000; ++i) {
        std::wstring title;
        for (int length = 1 + i % 6; length > 0; --length)
            title += letters[letter(random)];
        titles.push_back(title);
    }
    auto records = titled(titles);
    texts got = titles_in(sorted(records, L"%title%"));
    // Checking neighbours is enough, and equal titles may stand side by side.
    for (std::size_t i = 1; i < got.size(); ++i)
        ASSERT_LE(_wcsicmp(got[i - 1].c_str(), got[i].c_str()), 0) << i;
    // Sorted alike, both lists match only if the sort lost and doubled nothing.
    std::sort(titles.begin(), titles.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, titles);
}

} // namespace
