/*
 * Checks the menus that are built from registered items and from the saved menu file, and how
 * items are run by id. Menus are compared as text: items are separated by commas, a submenu shows
 * its items in brackets, "-" is a separator and a tab precedes the key. Tests change the shared
 * sample state or write the menu file, then build the menu again.
 */
#include "common/core/handles.h"
#include "tests/common/services/sample_components.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"

namespace {

using testing::ElementsAre;

const std::wstring default_file_menu = L"Open   \tL, -, Tools[Foreign, One, -, Two   \tCtrl + T], Exit";

TEST_F(services, menus_are_assembled_from_all_libraries_and_run_what_is_enabled) {
    EXPECT_EQ(menu_text(file_menu), default_file_menu);

    two_is_disabled = true;
    auto menus = first_component<menu_manager>();
    menus->prepare_menu(file_menu);
    const unique_menu popup(menus->create_hmenu());
    EXPECT_TRUE(GetMenuState(popup.get(), 40002, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(popup.get(), 40003, MF_BYCOMMAND) & MF_GRAYED);
    // Ids follow the order of the menu and pass over separators: One is 40002 and Two, behind a
    // separator, is 40003. Just One is announced, since Two is disabled and neither 40005 nor 0
    // belongs to an item.
    for (int id : {40002, 40003, 40005, 0})
        menus->execute(id, {});
    menus->run_command(1, {});
    menus->run_command(menu_group::no_command, {});
    EXPECT_THAT(announced, ElementsAre(L"Tools|One", L"Open"));

    // Group and item names match whatever their case, and the menu is cut down to the named item.
    menus->prepare_group(menu_position::file_open, L"OPEN", L"two");
    EXPECT_EQ(text_of(unique_menu(menus->create_hmenu()).get()), L"Tools[Two   \tCtrl + T]");
    menus->prepare_position(menu_position::file_open);
    EXPECT_EQ(text_of(unique_menu(menus->create_hmenu()).get()), L"Tools[Foreign, One, -, Two   \tCtrl + T]");
}

TEST_F(services, a_dynamic_group_shows_its_present_items_however_many) {
    EXPECT_EQ(menu_text(play_menu), L"");
    presets = {L"Presets|A", L"Presets|-", L"Presets|B"};
    EXPECT_EQ(menu_text(play_menu), L"Presets[A, -, B]");

    // More items than one section of the main popup has ids of its own.
    for (int number = 0; number < 1500; ++number)
        presets.push_back(L"Presets|" + std::to_wstring(number));
    kit::activate(main.hwnd);
    // Tracking does not return while the popup is open, so the keys are sent from the second
    // function. Up in a newly opened menu selects the last item; Exit must still run correctly
    // behind more than 1500 others.
    kit::meanwhile([&] { first_component<menu_manager>()->track_main_popup(main.hwnd, 300, 300, 0); },
                   [] {
                       // The window class that Windows gives to popup menus.
                       kit::wait_for_window(L"#32768");
                       kit::press_key("Up");
                       kit::press_key("Return");
                   });
    EXPECT_THAT(announced, ElementsAre(L"Exit"));
}

TEST_F(services, the_menu_file_is_merged_with_the_groups_that_are_there) {
    const std::wstring file = kit::program_path(L"vumo_menu.xml");
    kit::write_file(file, "<Menu><file>"
                          "<node type='2' alias='" +
                              std::string(2000, 'x') +
                              "|'>Exit</node>"
                              "<node type='0' alias='Gone'>Gone</node>"
                              "<node type='0' alias='도구|첫째&#9;F5'>Tools|One</node>"
                              "</file><playlist><node type='8'>Look\tL</node></playlist></Menu>");
    restart();
    // Gone has no registered item and is left out. One moves to the submenu of its alias, and what
    // the file does not mention, Foreign, Two and Open, is added at the end. Comparing the end
    // alone avoids spelling out the alias of 2000 letters.
    EXPECT_THAT(menu_text(file_menu),
                testing::EndsWith(L"도구[첫째   \tF5], Tools[Foreign, Two   \tCtrl + T], Open   \tL"));
    EXPECT_EQ(menu_text(playlist_menu), L"Look   \tL, Remove   \tDelete");

    // A file that breaks off is ignored as a whole, and the default menu returns.
    kit::write_file(file, "<Menu><file>");
    restart();
    EXPECT_EQ(menu_text(file_menu), default_file_menu);
}

} // namespace
