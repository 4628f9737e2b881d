/*
 * Checks the helpers behind playlist edits: moving rows, collecting the folders of entries, and
 * making texts for times and names. The move test runs on a real playlist in loaded libraries,
 * while the other two only pass values in and compare what comes back.
 */
#include "ui/playlist/list_edits.h"

#include <cmath>

#include "tests/ui/lists/support.h"
#include "ui/playlist/list_texts.h"

TEST(list_edits, moved_rows_keep_their_gaps_and_stop_at_the_ends) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    main_list.player().add_playlist(L"moves", true);
    // The distance is how far the rows really went. Rows 3 and 5 asked to go up 9 stop after 3,
    // when the first reaches row 0, and land on 0 and 2 with their gap kept.
    const struct {
        rows moved;
        int delta, distance;
        const wchar_t* order;
    } cases[] = {
        {{1, 3}, -1, -1, L"badcef"}, {{0, 3}, -1, 0, L"abcdef"},  {{1, 2}, 99, 3, L"adefbc"},
        {{0, 2}, 2, 2, L"bdaecf"},   {{3, 5}, -9, -3, L"dafbce"}, {{}, 1, 0, L"abcdef"},
    };
    for (const auto& [moved, delta, distance, order] : cases) {
        main_list.list().clear();
        main_list.add(L"abcdef");
        EXPECT_EQ(move_entries(main_list.list(), moved, delta), distance);
        std::wstring titles;
        for (const list_info* entry : main_list.list())
            titles += entry->title;
        EXPECT_EQ(titles, order);
    }
}

// The two spellings of the Music folder differ only in case and count once. For a member of an
// archive the folder is that of the archive after the bar.
TEST(list_edits, each_folder_is_explored_once_and_addresses_are_not) {
    list_info first{.path = L"C:\\Music\\a.mp3"}, again{.path = L"c:\\MUSIC\\b.mp3"};
    list_info member{.path = L"cd\\c.mp3|D:\\zips\\c.zip"}, radio{.path = L"http://radio/x"};
    EXPECT_EQ(folders_of(std::vector{&first, &again, &radio, &member}), texts({L"C:\\Music\\", L"D:\\zips\\"}));
}

TEST(list_texts, times_grow_digits_and_names_take_the_first_free_number) {
    // 62 minutes are 3720 seconds; the 5.9 left over are cut to 05, not rounded.
    EXPECT_EQ(minutes_text(3725.9), L"62:05");
    EXPECT_EQ(hours_text(360000), L"100:00:00");
    for (double absurd : {-1.0, 1e300, std::nan("")})
        EXPECT_EQ(minutes_text(absurd), L"00:00");
    EXPECT_EQ(free_playlist_name({L"다른 목록"}), L"기본 재생 목록");
    EXPECT_EQ(free_playlist_name({L"기본 재생 목록 (2)", L"기본 재생 목록"}), L"기본 재생 목록 (3)");
}
