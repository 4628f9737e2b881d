/*
 * Checks that album list views pass between the settings and an album_views value in both
 * directions. Each test loads the libraries first, then calls load_album_views and
 * save_album_views, and touches the raw keys of the album_list section to set up or confirm what
 * is stored.
 */
#include "library/windows/album_views.h"

#include "common/core/config_section.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

namespace {

const config_section settings(L"album_list");

} // namespace

TEST(album_views, come_from_the_numbers_that_hold_both_texts_or_else_are_built_in) {
    kit::loaded_libraries libraries;
    const album_views defaults = load_album_views();
    ASSERT_EQ(defaults.list.size(), 4u);
    EXPECT_EQ(defaults.list[3],
              (album_view{L"연도", L"%date%|%artist%|%genre%|%album%|$if(%title%,%title%,fname(%file%))"}));
    EXPECT_TRUE(defaults.sorted);

    settings.write(L"view_name3", L"제목");
    settings.write(L"view_value3", L"%title%");
    // Number 7 has a name but no format, so it is left out and number 3 alone makes the list. The
    // numbers may have gaps and need not begin at 0, and one complete pair is enough to keep the
    // four built-in views away.
    settings.write(L"view_name7", L"빈 형식");
    settings.write(L"sort", L"0");
    const album_views stored = load_album_views();
    EXPECT_EQ(stored.list, (std::vector<album_view>{{L"제목", L"%title%"}}));
    EXPECT_FALSE(stored.sorted);
}

TEST(album_views, are_stored_with_the_sort_choice_and_fewer_views_empty_the_rest) {
    kit::loaded_libraries libraries;
    save_album_views({{{L"가", L"%artist%"}, {L"나", L"%album%"}, {L"다", L"%genre%"}}, false});
    // One view after three: the new one goes to number 0, and the names left at the higher numbers
    // have to be emptied, or the next load would bring them back.
    save_album_views({{{L"라", L"%title%"}}, false});
    const album_views read = load_album_views();
    EXPECT_EQ(read.list, (std::vector<album_view>{{L"라", L"%title%"}}));
    EXPECT_FALSE(read.sorted);
    EXPECT_EQ(settings.read(L"view_name2"), L"");
    EXPECT_EQ(settings.read(L"sort"), L"0");
}

TEST(album_views, a_load_and_a_save_keep_the_file_byte_for_byte) {
    kit::loaded_libraries libraries;
    kit::write_file(kit::program_path(L"vumo_player.ini"), "[album_list]\r\nsort=0\r\nview_name0=가수\r\n"
                                                           "view_value0=%artist%|%title%\r\nview_name1=앨범\r\n"
                                                           "view_value1=%album%|%title%\r\n");
    const std::string before = kit::settings_file();

    save_album_views(load_album_views());

    EXPECT_EQ(kit::settings_file(), before);
}
