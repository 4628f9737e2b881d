/*
 * Operates the options pages for menus, hotkeys and actions with real keys, drags and control
 * messages, then checks the saved files and what the keys run. shown_page puts one registered page
 * into a container window and offers helpers to find tree items, press keys and read refusals.
 * Edits are kept by apply. Where a test restarts the program after using a page, that page is in
 * an inner scope, so that its window is gone by then.
 */
#include "common/services/resource.h"
#include "common/ui/config_container.h"
#include "common/ui/list_ctrl.h"
#include "common/ui/options_page.h"
#include "common/ui/tree_ctrl.h"
#include "tests/common/services/sample_components.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

namespace {

using testing::ElementsAre;

class shown_page {
public:
    // The name must be that of a registered options page: the result of the search is dereferenced
    // and cast without a check.
    explicit shown_page(const wchar_t* name)
        : page_(static_cast<options_page&>(
              *find_component<config_page>([&](config_page& each) { return each.get_name() == std::wstring(name); }))),
          container_(nullptr, name) {
        container_.create(nullptr, false, nullptr);
        // Key presses go to the active window, so the page has to be in front before a test sends
        // some.
        kit::activate(container_.hwnd);
    }

    options_page* operator->() const { return &page_; }
    void screenshot() const { kit::screenshot(page_.get_name() + std::wstring(L"_page"), container_.hwnd); }
    tree_ctrl& tree() const { return static_cast<tree_ctrl&>(*subclass::from_window(page_.item(IDC_MENU_TREE))); }

    // Walks down the tree in display order and returns the first item with this text, or null at
    // the end. An item inside a collapsed branch is not visible to this walk.
    HTREEITEM item_named(std::wstring_view name) const {
        HTREEITEM item = tree().get_root_item();
        for (std::wstring text; item && (tree().get_item_text(item, text), text != name);)
            item = tree().get_next_visible_item(item);
        return item;
    }

    // Aims at the label and not at the whole row: a label with left 40, top 20 and bottom 36 gives
    // the point (48, 28) in the tree. The item must exist.
    POINT middle_of(std::wstring_view name) const {
        RECT rect;
        tree().get_item_rect(item_named(name), &rect, true);
        return kit::point_in(tree().hwnd, rect.left + 8, (rect.top + rect.bottom) / 2);
    }

    void press_in_key_box(const std::string& keys, std::wstring_view expected) const {
        SetFocus(page_.item(IDC_KEY));
        kit::press_key(keys);
        // The box changes when the key messages are handled, not when they are sent, hence the
        // wait.
        EXPECT_TRUE(kit::wait_until([&] { return page_.text(IDC_KEY) == expected; })) << keys;
    }

    // Returns the text of the one message that the keys bring.
    std::wstring refusal_of(const std::string& keys) const {
        SetFocus(page_.item(IDC_KEY));
        std::wstring text;
        // The message box holds up the code that opened it until it is closed, so pressing,
        // reading and closing are done beside it.
        kit::meanwhile([&] {
            kit::press_key(keys);
            HWND box = kit::wait_for_window(L"단축키 중복");
            // Collects the text of every direct child, so button captions are part of the result;
            // callers look for a substring.
            for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                text += kit::title_of(child);
            PostMessageW(box, WM_CLOSE, 0, 0);
        });
        // The message box took the activation, and later key presses need the page in front again.
        kit::activate(container_.hwnd);
        return text;
    }

private:
    options_page& page_;
    config_container container_;
};

TEST_F(services, the_menu_page_renames_hides_moves_and_binds_for_good) {
    {
        shown_page page(L"Menu");
        kit::drag(page.middle_of(L"Exit"), page.middle_of(L"Open"));
        // Exit without a previous sibling is the first item, which shows that the drop has been
        // carried out.
        ASSERT_TRUE(kit::wait_until([&] { return !page.tree().get_prev_sibling_item(page.item_named(L"Exit")); }));

        page.tree().select_item(page.item_named(L"One"));
        page->set_text(IDC_NAME, L"하나");
        page.press_in_key_box("ctrl+shift+F5", L"Ctrl+Shift+F5");
        // Ctrl+T and J are taken by other commands. The refusal names the holder, and One keeps
        // Ctrl+Shift+F5, as the menu text after the restart shows.
        EXPECT_THAT(page.refusal_of("ctrl+t"), testing::HasSubstr(L"Tools->Two"));
        EXPECT_THAT(page.refusal_of("j"), testing::HasSubstr(L"Jump"));
        page.screenshot();

        page.tree().select_item(page.item_named(L"Open"));
        // A modifier pressed alone clears the key, so Open loses its L.
        page.press_in_key_box("shift", L"");
        // An empty name hides the item: Open is absent from the file menu below.
        page->set_text(IDC_NAME, L"");
        // The play menu has no items, and so no place in the tree.
        page.tree().select_item(page.item_named(L"Look"));
        page->set_text(IDC_NAME, L"보기");
        page->apply();
    }
    restart();
    EXPECT_TRUE(kit::xmllint::accepts(kit::program_path(L"vumo_menu.xml")));
    EXPECT_EQ(menu_text(file_menu), L"Exit, -, Tools[Foreign, 하나   \tCtrl+Shift+F5, -, Two   \tCtrl+T]");
    EXPECT_EQ(menu_text(playlist_menu), L"Remove   \tDelete, 보기   \tL");
    main.focus(keyed_window::button);
    // l runs nothing, since Open is hidden and has no key. One still announces its registered
    // name, not the new label.
    EXPECT_THAT(run_by({"l", "ctrl+shift+F5"}), ElementsAre(L"Tools|One"));

    shown_page(L"Menu")->reset();
    EXPECT_THAT(menu_text(file_menu), testing::StartsWith(L"Open   \tL"));
}

TEST_F(services, the_menu_page_leaves_out_a_submenu_of_separators) {
    // The alias leaves a submenu named Empty with nothing but a separator in it.
    kit::write_file(kit::program_path(L"vumo_menu.xml"),
                    "<Menu><file><node type='2' alias='Empty|-'>Exit</node></file></Menu>");
    restart();
    shown_page page(L"Menu");
    EXPECT_FALSE(page.item_named(L"Empty"));
    page->apply();
    EXPECT_THAT(menu_text(file_menu), testing::EndsWith(L"Exit"));
}

TEST_F(services, leaving_the_key_box_with_a_modifier_held_keeps_the_key) {
    shown_page page(L"Menu");
    page.tree().select_item(page.item_named(L"Open"));
    HWND box = page->item(IDC_KEY);
    SetFocus(box);
    // Alt goes down, the focus leaves and returns, and only then is Alt released. That release
    // must not count as a modifier pressed alone, which would clear the key.
    SendMessageW(box, WM_SYSKEYDOWN, VK_MENU, 0);
    SetFocus(page->item(IDC_NAME));
    SetFocus(box);
    SendMessageW(box, WM_KEYUP, VK_MENU, 0);

    EXPECT_EQ(page->text(IDC_KEY), L"L");
}

TEST_F(services, the_hotkey_page_puts_its_rows_in_force) {
    {
        shown_page page(L"Hotkey");
        // Five attempts give three rows. Tools is a submenu and not a command, and the last name
        // is the label that Exit bears once it has been added, so it is not added twice.
        for (const wchar_t* name : {L"Tools", L"Open", L"One", L"Exit", L"Exit(사용됨)"}) {
            page.tree().select_item(page.item_named(name));
            SendMessageW(page->hwnd, WM_COMMAND, IDC_ADD_HOTKEY, 0);
        }
        list_ctrl& rows = page->list(IDC_KEY_LIST);
        ASSERT_EQ(rows.get_item_count(), 3);
        // Row 2 is Exit, after Open and One.
        rows.select_only(2);
        EXPECT_THAT(page.refusal_of("l"), testing::HasSubstr(L"파일|Open"));
        page.press_in_key_box("ctrl+F7", L"Ctrl+F7");
        rows.select_only(0);
        SendMessageW(page->hwnd, WM_COMMAND, IDC_REMOVE_HOTKEY, 0);
        page->set_checked(IDC_USE_HOTKEYS, true);
        page->apply();
    }
    main.focus(keyed_window::text_box);
    // apply alone puts the hotkey in force, without a restart and even in a text box.
    EXPECT_THAT(run_by({"l", "ctrl+F7"}), ElementsAre(L"Exit"));

    restart();
    shown_page page(L"Hotkey");
    page.screenshot();
    // One was left without a key and is not kept, so Exit has moved up to row 0.
    EXPECT_EQ(page->list(IDC_KEY_LIST).get_item_text(0, 1), L"Ctrl+F7");
    page->reset();
    EXPECT_THAT(run_by({"ctrl+F7"}), ElementsAre());
}

TEST_F(services, the_actions_page_changes_a_key_only_when_one_is_pressed) {
    const std::wstring file = kit::program_path(L"vumo_action.xml");
    kit::write_file(file, "<Action><node action_key='{525E12D4-2C6E-419F-9386-71A90081BE97}' pos='0'>L</node>"
                          "<node action_key='{525E12D4-2C6E-419F-9386-71A90081BE97}' pos='1'/></Action>");
    restart();
    shown_page page(L"Actions");
    list_ctrl& rows = page->list(IDC_KEY_LIST);
    // Passing over a row must not alter its key: row 0 still has L in the saved file.
    rows.select_only(0);
    rows.select_only(1);
    EXPECT_THAT(page.refusal_of("ctrl+t"), testing::HasSubstr(L"Tools->Two"));
    page.press_in_key_box("m", L"M");
    page.screenshot();
    page->apply();

    // Joins the keys of the first three nodes: L is unchanged, row 1 has received M, and the third
    // node holds M as well.
    EXPECT_EQ(kit::xmllint::xpath(file, "concat(//node[1], //node[2], //node[3])"), "LMM");
    main.focus(keyed_window::button);
    // L belongs to both Open in the menu and Jump in the action file, so a single press runs the
    // two of them, Open first.
    EXPECT_THAT(run_by({"m", "l"}), ElementsAre(L"Idle", L"Open", L"Jump"));

    // The read-only file makes saving fail, and the user must be told the reason and the path.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(kit::message_shown_by([&] { page->apply(); }),
              L"설정 파일을 저장하지 못했습니다: 읽기 전용 파일입니다\n\n" + file);
}

} // namespace
