// The Bind Folder window as a user works it: folders chosen in the folder browser, a filter, saving, playing, the
// preview and the menus, and the file that keeps it all.
#include "common/core/config_section.h"
#include "common/ui/clipboard.h"
#include "contracts/action_set.h"
#include "library/windows/resource.h"
#include "tests/kit/actions.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/library/library_support.h"
#include "tests/library/windows/folder_browser.h"
#include "tests/library/windows/window_support.h"

namespace {

constexpr const wchar_t* window_title = L"바인드 폴더 관리";

std::wstring bind_folder_file() {
    return kit::program_path(L"library\\bindfolder.xml");
}

bool is_shown(HWND window, int id) {
    return IsWindowVisible(GetDlgItem(window, id)) != FALSE;
}

// Each test starts with the program running and the Bind Folder window open on an empty form. The
// helpers work the controls as a user would, and every test reads the results from the window, the
// playlist, the menus or the file.
class bind_folder_window : public testing::Test {
protected:
    // This body runs after all members are initialised, so the window is already open when the
    // setting is written. It only has to be there before add_folder opens the browser that offers
    // this folder.
    bind_folder_window() { config_section(L"app").write(L"open_folder", folder); }

    void add_folder() const { take_offered_folder(window, IDC_BIND_ADD_FOLDER); }

    void set_filter(const std::wstring& condition, const std::wstring& keywords, int mode) const {
        // A press toggles the box, so it is pressed only when it is not ticked: a second call in
        // the same test would otherwise switch the filter off.
        if (!is_ticked(window, IDC_BIND_FILTER))
            press(window, IDC_BIND_FILTER);
        set_text(window, IDC_BIND_CONDITION, condition);
        set_text(window, IDC_BIND_KEYWORDS, keywords);
        choose(window, IDC_BIND_MODE, mode);
    }

    // Closes only this window while the program runs on, then renews the handles of the window and
    // of the definitions list. The folders member keeps its old handle, so after a reopen that
    // list is fetched with GetDlgItem.
    HWND reopen() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wait_until_closed(window));
        window = open_library_window(L"바인드 폴더 관리", window_title);
        definitions = GetDlgItem(window, IDC_BIND_DEFINITIONS);
        return window;
    }

    // The order of these members matters, as they are initialised from top to bottom: the folder
    // is made from the files, the window needs the running program, and the list handles need the
    // window.
    library_files files;
    const std::wstring folder = quiet_music_folder(files);
    running_window program;
    HWND window = open_library_window(L"바인드 폴더 관리", window_title);
    HWND definitions = GetDlgItem(window, IDC_BIND_DEFINITIONS);
    HWND folders = GetDlgItem(window, IDC_BIND_FOLDERS);
    const texts in_folder = {folder + L"\\가수A\\one.wav", folder + L"\\가수B\\two.wav"};
};

} // namespace

TEST_F(bind_folder_window, saves_a_bind_folder_that_plays_from_the_window_the_menus_and_after_a_restart) {
    // The first row stands for a definition not saved yet. While it is the current one, the Play,
    // Add and Delete buttons stay hidden; they appear once a save has made a real row.
    EXPECT_EQ(column_of(definitions, 1), texts{L"* 새 바인드 폴더 *"});
    for (int id : {IDC_BIND_PLAY, IDC_BIND_ADD, IDC_BIND_DELETE})
        EXPECT_FALSE(is_shown(window, id)) << id;
    // Both menu groups are fetched once and asked again after each change, so their captions show
    // what a group already in use offers.
    auto open_menu = menu_group_named(L"Folder", menu_position::file_open);
    auto add_menu = menu_group_named(L"Folder", menu_position::playlist_add);
    ASSERT_TRUE(open_menu && add_menu);
    EXPECT_TRUE(captions_of(*open_menu).empty());

    // Adding the same folder twice is allowed and gives two rows, which the counts below rely on:
    // two folder elements in the file, and four playlist entries from two tracks.
    add_folder();
    add_folder();
    EXPECT_EQ(column_of(folders, 0), (texts{folder, folder}));
    EXPECT_EQ(column_of(folders, 1), (texts{L"하위폴더 ○", L"하위폴더 ○"}));
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_BIND_SAVE); }, IDOK, L""), L"바인드 폴더 이름을 입력하세요.");
    // The control character cannot stand in the file, and is left out of it.
    set_text(window, IDC_BIND_NAME, L"Rock & <Roll> \x01");
    // The window goes on showing the name as it was typed, control character included, while the
    // menu captions further down show this shorter form.
    const std::wstring name = L"Rock & <Roll> ";
    press(window, IDC_BIND_SAVE);
    EXPECT_EQ(column_of(definitions, 1), (texts{L"* 새 바인드 폴더 *", L"Rock & <Roll> \x01"}));
    EXPECT_EQ(ListView_GetNextItem(definitions, -1, LVNI_SELECTED), 1);
    for (int id : {IDC_BIND_PLAY, IDC_BIND_ADD, IDC_BIND_DELETE})
        EXPECT_TRUE(is_shown(window, id)) << id;
    // An outside XML parser reads the file, so an ampersand or an angle bracket of the name
    // written without escaping would fail here.
    ASSERT_TRUE(kit::xmllint::accepts(bind_folder_file()));
    EXPECT_EQ(kit::xmllint::xpath(bind_folder_file(), "count(//folder)"), "2");
    kit::screenshot(L"bind_folder_window", window);

    // The folder is there twice, so its files are too.
    press(window, IDC_BIND_PLAY);
    EXPECT_EQ(paths_in(program.list()), (texts{in_folder[0], in_folder[1], in_folder[0], in_folder[1]}));
    EXPECT_TRUE(kit::wait_until([&] { return program.player().is_playing(); }));

    EXPECT_EQ(captions_of(*open_menu), texts{L"바인드 폴더 열기|" + name});
    EXPECT_EQ(captions_of(*add_menu), texts{L"바인드 폴더 추가|" + name});
    // Adding appends to the four entries already there, which gives eight, and leaves the current
    // track playing.
    add_menu->execute(0, {});
    EXPECT_EQ(paths_in(program.list()).size(), 8u);
    EXPECT_TRUE(program.player().is_playing());

    // A rename shows in the window at once, and in the menus only after the next creation or deletion.
    set_text(window, IDC_BIND_NAME, L"새 이름");
    press(window, IDC_BIND_SAVE);
    EXPECT_EQ(column_of(definitions, 1)[1], L"새 이름");
    EXPECT_EQ(captions_of(*open_menu), texts{L"바인드 폴더 열기|" + name});

    reopen();
    EXPECT_EQ(column_of(definitions, 1), (texts{L"* 새 바인드 폴더 *", L"새 이름"}));
    select_row(definitions, 1);
    EXPECT_EQ(text_of(window, IDC_BIND_NAME), L"새 이름");
    EXPECT_EQ(column_of(GetDlgItem(window, IDC_BIND_FOLDERS), 0).size(), 2u);
    // Opening replaces the list where adding extended it: the eight entries become four, not
    // twelve.
    open_menu->execute(0, {});
    EXPECT_EQ(paths_in(program.list()).size(), 4u);
}

TEST_F(bind_folder_window, filters_previews_sorted_and_plays_nothing_when_nothing_is_kept) {
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_BIND_PREVIEW); }, IDOK, L""),
              L"적어도 1개이상의 폴더 경로가 있어야 합니다.");
    add_folder();
    // Each file name holds just one of the two words, and both files are previewed below, so in
    // mode 0 one matching word is enough to keep a file.
    set_filter(L"$fname(%file%)", L"two|one", 0);
    const HWND keywords = GetDlgItem(window, IDC_BIND_KEYWORDS);
    // Mode 2 takes no keywords and greys their box out. The text must survive the detour, so that
    // going back to mode 0 finds the same filter.
    choose(window, IDC_BIND_MODE, 2);
    EXPECT_FALSE(IsWindowEnabled(keywords));
    choose(window, IDC_BIND_MODE, 0);
    EXPECT_TRUE(IsWindowEnabled(keywords));
    EXPECT_EQ(text_of(window, IDC_BIND_KEYWORDS), L"two|one");

    const std::wstring help = message_shown_by([&] { press(window, IDC_BIND_HELP); }, IDOK, L"필터링 도움말");
    EXPECT_TRUE(help.starts_with(L"*첫번째 예제\n1) 필터링 대상 조건")) << to_utf8(help);
    EXPECT_NE(help.find(L"*세번째 예제"), std::wstring::npos);

    texts previewed;
    // The press is busy for as long as the preview is open, so the preview is read and closed by
    // work that runs beside it. Without the WM_CLOSE the press would not come back.
    kit::meanwhile([&] { press(window, IDC_BIND_PREVIEW); },
                   [&] {
                       const HWND preview = kit::wait_for_window(L"미리보기");
                       previewed = lines_of(GetDlgItem(preview, IDC_PREVIEW_FILES));
                       kit::screenshot(L"bind_folder_preview", preview);
                       PostMessageW(preview, WM_CLOSE, 0, 0);
                   });
    texts sorted = in_folder;
    std::ranges::sort(sorted);
    EXPECT_EQ(previewed, sorted);

    // The action plays the unsaved form, whose Play button is hidden; it stops the running track.
    set_filter(L"$fname(%file%)", L"one|two", 1);
    // A track is put in the list and started first, so that there is something to lose: playing an
    // empty result must take the list from one entry to none and stop the player.
    program.list().add(files.tracks[2].path.c_str());
    program.player().play(*program.list().entry_at(0));
    ASSERT_TRUE(kit::wait_until([&] { return program.player().is_playing(); }));
    kit::meanwhile([&] { press(window, IDC_BIND_PREVIEW); },
                   [&] {
                       const HWND preview = kit::wait_for_window(L"미리보기");
                       EXPECT_EQ(lines_of(GetDlgItem(preview, IDC_PREVIEW_FILES)),
                                 texts{L"폴더에 조건에 맞는 파일이 없습니다"});
                       kit::screenshot(L"bind_folder_preview_of_nothing", preview);
                       PostMessageW(preview, WM_CLOSE, 0, 0);
                   });
    // The set is found by its id, and its actions are called by place, counted from 0: 5 plays and
    // 8 closes the window. The names at these places are listed in the last test of this file.
    auto actions = find_component<action_set>(
        [](action_set& set) { return *set.get_set_id() == make_guid("{0E695F2E-6351-4DBB-B993-337C09C73C48}"); });
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->get_count(), 9);
    actions->execute(5, {});
    EXPECT_TRUE(paths_in(program.list()).empty());
    EXPECT_FALSE(program.player().is_playing());

    actions->execute(8, {});
    ASSERT_TRUE(wait_until_closed(window));
    actions->execute(5, {}); // closed: nothing
}

TEST_F(bind_folder_window, says_so_when_it_cannot_save_and_deletes_what_it_saved) {
    add_folder();
    set_text(window, IDC_BIND_NAME, L"지울 것");
    press(window, IDC_BIND_SAVE);
    ASSERT_EQ(column_of(definitions, 1).size(), 2u);
    auto open_menu = menu_group_named(L"Folder", menu_position::file_open);
    EXPECT_EQ(captions_of(*open_menu).size(), 1u);

    press(window, IDC_BIND_DELETE);
    EXPECT_EQ(column_of(definitions, 1), texts{L"* 새 바인드 폴더 *"});
    // Deleting also clears the form. Folders left in it could be stored once more as a new
    // definition.
    EXPECT_TRUE(column_of(folders, 0).empty()) << "the deleted definition is not saved again";
    EXPECT_TRUE(captions_of(*open_menu).empty());
    EXPECT_EQ(kit::xmllint::xpath(bind_folder_file(), "count(//bind)"), "0");

    EXPECT_EQ(message_shown_by([&] { press(window, IDC_BIND_SAVE); }, IDOK, L""),
              L"적어도 1개이상의 폴더 경로가 있어야 합니다.");
    // A directory with the file's name makes the write fail. The file has to go first, since
    // CreateDirectoryW fails while something of that name exists.
    DeleteFileW(bind_folder_file().c_str());
    ASSERT_TRUE(CreateDirectoryW(bind_folder_file().c_str(), nullptr));
    add_folder();
    set_text(window, IDC_BIND_NAME, L"못 쓰는 곳");
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_BIND_SAVE); }, IDOK, L"VuMo Player"),
              L"바인드 폴더를 저장하지 못했습니다: 같은 이름의 폴더가 있습니다");
    // Only the row for a new definition is left: one that could not be written does not join the
    // list.
    EXPECT_EQ(column_of(definitions, 1).size(), 1u);
}

TEST_F(bind_folder_window, the_menu_of_a_stored_row_copies_its_files_and_plays_them) {
    add_folder();
    set_text(window, IDC_BIND_NAME, L"메뉴");
    press(window, IDC_BIND_SAVE);
    // Right-clicks the stored row, which is row 1 below the one for a new definition, and takes
    // the menu item at the given index, counted from 0. The keys are sent by work running beside
    // the window, because an open menu handles input in a loop of its own.
    auto pick = [&](int index) {
        RECT row{};
        ListView_GetItemRect(definitions, 1, &row, LVIR_LABEL);
        kit::activate(window);
        kit::meanwhile([&] {
            kit::click(kit::point_in(definitions, row.left + 20, (row.top + row.bottom) / 2), kit::button::right);
            kit::screenshot(L"bind_folder_menu", kit::wait_for_window(L"#32768"));
            // No item is marked when the menu opens, so the first Down marks item 0. That is why
            // index 2 takes three presses, not two.
            for (int down = 0; down <= index; ++down)
                kit::press_key("Down");
            kit::press_key("Return");
        });
    };
    // Copying comes first and must leave the playlist out of it; the clipboard is polled because
    // the command runs some time after the key is sent.
    pick(2);
    EXPECT_TRUE(kit::wait_until([&] { return files_on_clipboard(window) == in_folder; }));
    pick(0);
    EXPECT_EQ(paths_in(program.list()), in_folder);
    EXPECT_TRUE(kit::wait_until([&] { return program.player().is_playing(); }));
}

// Key bindings keep an action by its place in its set.
TEST(library_windows, offer_their_actions_in_their_order) {
    // The actions can be listed once the libraries are initialised, so no program window is
    // opened.
    kit::loaded_libraries libraries(kit::stage::initialised);
    const texts sets[] = {
        {L"바인드 폴더 추가", L"바인드 폴더 삭제", L"바인드 폴더 미리보기", L"바인드 폴더 저장",
         L"바인드 폴더 저장된 폴더 삭제", L"바인드 폴더 재생", L"바인드 폴더 재생 목록에 추가", L"바인드 폴더 도움말",
         L"바인드 폴더 닫기"},
        {L"앨범 즐겨찾기 추가", L"앨범 즐겨찾기 삭제", L"앨범 즐겨찾기 새로고침", L"앨범 즐겨찾기 앨범 저장",
         L"앨범 즐겨찾기 재생", L"앨범 즐겨찾기 재생 목록 추가", L"앨범 즐겨찾기 앨범 삭제", L"앨범 즐겨찾기 닫기"},
        {L"라이브러리 검색 폴더 열기", L"라이브러리 검색 찾기", L"라이브러리 검색 도움말", L"라이브러리 검색 닫기"},
        {L"앨범리스트 설정", L"앨범리스트 재생", L"앨범리스트 추가", L"앨범리스트 닫기"},
        {L"방송 즐겨찾기 추가", L"방송 즐겨찾기 삭제", L"방송 즐겨찾기 닫기"},
    };
    // Each set is looked up by its closing action, whose name differs from set to set, and is then
    // compared as a whole. An action inserted or moved would shift the places after it, and with
    // them the stored key bindings.
    for (const texts& expected : sets)
        EXPECT_EQ(kit::actions_beside(expected.back()), expected);
}
