// The library's submenu of the View menu.
#include "tests/library/library_support.h"

#include "contracts/menu_group.h"

namespace {

TEST(library_menu, offers_the_library_windows_in_the_view_menu) {
    kit::loaded_libraries program;
    auto menu =
        find_component<menu_group>([](menu_group& group) { return group.get_name() == std::wstring(L"Library"); });
    // The group is looked up by its name among the menu components; stopping here keeps a missing
    // one from being dereferenced below.
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->get_menu_position(), menu_position::view);
    texts captions;
    for (int index = 0; index < menu->get_count(); ++index) {
        const wchar_t* caption = nullptr;
        menu->get_caption(index, &caption);
        captions.push_back(caption);
        // The entries have no command id of their own; they are run by index through execute.
        EXPECT_EQ(menu->get_command_id(index), menu_group::no_command);
        EXPECT_FALSE(menu->is_checked(index) || menu->is_disabled(index) || menu->is_radio_checked(index));
    }
    // "|" separates menu levels: "라이브러리|인터넷 방송|샤우트캐스트" is an entry in a submenu of the library's
    // submenu. The order is checked too, since execute takes the index.
    EXPECT_EQ(captions, (texts{L"라이브러리|앨범 리스트", L"라이브러리|파일/라이브러리 검색",
                               L"라이브러리|바인드 폴더 관리", L"라이브러리|즐겨 찾기 앨범 관리",
                               L"라이브러리|인터넷 방송|샤우트캐스트", L"라이브러리|인터넷 방송|아이스캐스트",
                               L"라이브러리|인터넷 방송|국내 방송", L"라이브러리|인터넷 방송|즐겨 찾기"}));
    EXPECT_FALSE(menu->is_dynamic());
    menu->execute(menu->get_count(), {}); // past the end: nothing
}

} // namespace
