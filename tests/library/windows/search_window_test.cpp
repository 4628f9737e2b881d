/*
 * Drives the library search window through its real controls and reads the answers back from its
 * result list and message boxes. The fixture writes a library of three tracks, starts the program
 * and opens the window, and its find method fills in the fields, presses the button and returns
 * the titles found. The tests build on that for matching, refusals, folder searches and what is
 * stored when the window closes. One test holds the library's lock to close the window in the
 * middle of a search.
 */
#include "common/core/text.h"
#include "contracts/library.h"
#include "library/windows/resource.h"
#include "tests/kit/judges.h"
#include "tests/library/library_support.h"
#include "tests/library/windows/window_support.h"

#include <atomic>

namespace {

constexpr const wchar_t* window_title = L"파일 / 라이브러리 찾기";

class search_window : public testing::Test {
protected:
    HWND results() const { return GetDlgItem(window, IDC_SEARCH_RESULTS); }

    // Modes 0, 1 and 2 ask for any keyword, all keywords and a true condition. The rows are read
    // straight after the press, so the search must be over when press returns. Column 3 holds the
    // titles.
    texts find(const std::wstring& condition, const std::wstring& keyword, int mode = 0,
               const std::wstring& sort = {}) const {
        set_text(window, IDC_SEARCH_CONDITION, condition);
        set_text(window, IDC_SEARCH_KEYWORD, keyword);
        set_text(window, IDC_SEARCH_SORT, sort);
        choose(window, IDC_SEARCH_MODE, mode);
        press(window, IDC_SEARCH_FIND);
        return column_of(results(), 3);
    }

    // Closes and opens the window within the same run of the program. The old window must be gone
    // first, because the new one is looked up by the same title.
    void reopen() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
        window = open_library_window(L"파일/라이브러리 검색", window_title);
    }

    // The order of these members matters: the library file has to be written before the program
    // starts, and the program has to run before its menu can open the window.
    library_files files;
    running_window program;
    HWND window = open_library_window(L"파일/라이브러리 검색", window_title);
};

} // namespace

TEST_F(search_window, finds_library_tracks_by_keywords_or_truth_and_sorts_them) {
    EXPECT_EQ(find(L"%title%", L"ONE|more"), (texts{L"One", L"Three & more"}));
    EXPECT_EQ(find(L"%title%", L"x|"), (texts{L"One", L"Two", L"Three & more"}));
    // Both letters are required: One has no t, while Two and Three & more contain t and o.
    EXPECT_EQ(find(L"%title%", L"t|o", 1), (texts{L"Two", L"Three & more"}));
    // Two has no artist and sorts under zz, Three & more sorts under Z, so the format reverses the
    // order of the search above.
    EXPECT_EQ(find(L"%title%", L"t|o", 1, L"$if(%artist%,%artist%,\"zz\")"), (texts{L"Three & more", L"Two"}));
    EXPECT_EQ(column_of(results(), 1), (texts{L"three.wav", L"two.wav"}));
    EXPECT_EQ(find(L"$if(%artist%,1,0)", L"", 2), (texts{L"One", L"Three & more"}));
    // A truth search takes no keyword, so its field is disabled in that mode.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_SEARCH_KEYWORD)));
    kit::screenshot(L"library_search", window);
    kit::meanwhile([&] { press(window, IDC_SEARCH_HELP); },
                   [] {
                       const HWND help = kit::wait_for_window([](HWND w) { return kit::title_of(w) == L"라이브러리"; });
                       kit::screenshot(L"library_search_help", help);
                       PostMessageW(help, WM_COMMAND, IDOK, 0);
                   });

    // The notification is made by hand and its NMHDR names no row, so the selection has to tell
    // which track is meant. The last search left One and Three & more, which makes row 1 the track
    // at index 2.
    select_rows(results(), {1});
    NMHDR click{results(), IDC_SEARCH_RESULTS, static_cast<UINT>(NM_DBLCLK)};
    SendMessageW(window, WM_NOTIFY, IDC_SEARCH_RESULTS, LPARAM(&click));
    EXPECT_EQ(paths_in(program.list()), texts{files.tracks[2].path});
}

TEST_F(search_window, offers_conditions_and_says_what_is_missing_or_that_nothing_was_found) {
    const texts offered = choices_of(GetDlgItem(window, IDC_SEARCH_CONDITION));
    // Stops the test here, since front() on an empty list would be undefined.
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(find(offered.front(), L"three"), texts{L"Three & more"});
    // The help's example of an order leads the offered ones.
    const texts orders = choices_of(GetDlgItem(window, IDC_SEARCH_SORT));
    ASSERT_GE(orders.size(), 2u);
    EXPECT_EQ(orders.front(), L"%artist%%album%$num(%track%,2)");
    EXPECT_THAT(orders, testing::Contains(L"%title%"));
    SendDlgItemMessageW(window, IDC_SEARCH_SORT, CB_SHOWDROPDOWN, TRUE, 0);
    kit::screenshot(L"search_offered_orders");
    SendDlgItemMessageW(window, IDC_SEARCH_SORT, CB_SHOWDROPDOWN, FALSE, 0);

    constexpr const wchar_t* choose_condition = L"검색 대상/조건을 입력하거나 목록에서 고르십시오";
    constexpr const wchar_t* nothing_found = L"찾은 곡이 없습니다";
    // A missing condition is reported in keyword and truth mode alike, a missing keyword only with
    // a condition present. The last two rows are complete searches without a hit: no title
    // contains blue, and the condition yields 0 with or without an artist.
    const struct {
        const wchar_t* condition;
        const wchar_t* keyword;
        int mode;
        const wchar_t* message;
    } searches[] = {
        {L"", L"one", 0, choose_condition},
        {L"", L"", 2, choose_condition},
        {L"%title%", L"", 1, L"찾을 키워드를 입력하십시오"},
        {L"%title%", L"blue", 0, nothing_found},
        {L"$if(%artist%,0,0)", L"", 2, nothing_found},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(to_utf8(search.condition) + " / " + to_utf8(search.keyword));
        EXPECT_EQ(message_shown_by([&] { find(search.condition, search.keyword, search.mode); }, IDOK, L"라이브러리"),
                  search.message);
        // A refused search must clear the list too: the first row of the table starts with Three &
        // more still shown from the search above.
        EXPECT_TRUE(column_of(results(), 3).empty());
    }
}

TEST_F(search_window, searches_a_folder_anew_each_time_and_comes_back_as_it_was_left) {
    kit::write_file(kit::temp_path(L"폴더\\a.wav"), kit::read_file(files.tracks[0].path));
    const std::wstring folder = kit::temp_folder(L"폴더");
    // BM_CLICK acts like a click of the mouse: it ticks the box and also notifies the dialog,
    // which setting the check state alone would not do.
    SendDlgItemMessageW(window, IDC_SEARCH_IN_FOLDER, BM_CLICK, 0, 0);
    set_text(window, IDC_SEARCH_FOLDER, folder);
    EXPECT_EQ(find(L"%file%", L".wav").size(), 1u);
    // The second file appears after the first search, so a count of 2 shows that the folder was
    // read again. Giving the path in lower case must still lead to that folder.
    kit::write_file(kit::temp_path(L"폴더\\b.wav"), kit::read_file(files.tracks[0].path));
    set_text(window, IDC_SEARCH_FOLDER, lower_case(folder));
    EXPECT_EQ(find(L"%file%", L".wav").size(), 2u);

    reopen();
    EXPECT_TRUE(kit::xmllint::accepts(kit::program_path(L"library\\search.xml")));
    // No search has been run since the window came back, so these rows were restored.
    EXPECT_EQ(column_of(results(), 1), (texts{L"a.wav", L"b.wav"}));
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_SEARCH_IN_FOLDER), BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_SEARCH_FOLDER)));
    EXPECT_EQ(window_text(GetDlgItem(window, IDC_SEARCH_KEYWORD)), L".wav");
    EXPECT_EQ(choices_of(GetDlgItem(window, IDC_SEARCH_CONDITION)).front(), L"%file%");

    // The folder field is now empty and a.wav is deleted, and the library file never listed either
    // name. Both rows can therefore come only from what the window still holds.
    set_text(window, IDC_SEARCH_FOLDER, L"");
    DeleteFileW(kit::temp_path(L"폴더\\a.wav").c_str());
    find(L"%file%", L"a.wav|b.wav");
    EXPECT_EQ(column_of(results(), 1), (texts{L"a.wav", L"b.wav"}));
}

// The library keeps the tracks of a cue sheet as "01|세 곡.wav|…\\세 곡.cue"; the list shows the file and the number.
TEST(search_window_over_a_cue_sheet, names_each_track_by_its_file_and_number) {
    // Neither the sheet nor the sound file is created; the titles and names come from the
    // library's entries alone.
    const std::wstring folder = kit::temp_folder(L"큐"), sheet = folder + L"\\세 곡.cue";
    kit::write_file(library_file(), library_xml({folder}, {{L"01|세 곡.wav|" + sheet, "title=\"하나\" length=\"10\""},
                                                           {L"02|세 곡.wav|" + sheet, "title=\"둘\" length=\"10\""}}));
    running_window program;
    const HWND window = open_library_window(L"파일/라이브러리 검색", window_title);
    set_text(window, IDC_SEARCH_CONDITION, L"%title%");
    set_text(window, IDC_SEARCH_KEYWORD, L"하나|둘");
    press(window, IDC_SEARCH_FIND);
    EXPECT_EQ(column_of(GetDlgItem(window, IDC_SEARCH_RESULTS), 1),
              (texts{L"세 곡.wav (트랙 01)", L"세 곡.wav (트랙 02)"}));
}

TEST_F(search_window, shows_its_progress_and_may_be_closed_while_a_search_waits_for_the_library) {
    // Makes the search wait until the other function has the library's lock. Without it the search
    // could finish before the lock is taken, and no progress window would be there to find.
    std::atomic<bool> held = false;
    kit::meanwhile(
        [&] {
            while (!held)
                kit::pump_messages();
            find(L"%title%", L"o");
        },
        [&] {
            library& store = *core::get_library();
            store.lock();
            held = true;
            const HWND progress = kit::wait_for_window([](HWND w) { return kit::title_of(w) == L"라이브러리"; });
            kit::screenshot(L"library_search_progress", progress);
            // Posted before the unlock, so that the request to close arrives while the search is
            // still waiting for the library.
            PostMessageW(window, WM_CLOSE, 0, 0);
            store.unlock();
        });
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_TRUE(kit::xmllint::accepts(kit::program_path(L"library\\search.xml")));
}

TEST_F(search_window, says_so_when_its_search_cannot_be_kept) {
    // A folder with the file's name makes it impossible to write the file. It has to exist before
    // the window is destroyed, because that is when the search is stored.
    CreateDirectoryW(kit::program_path(L"library\\search.xml").c_str(), nullptr);
    EXPECT_EQ(message_shown_by([&] { DestroyWindow(window); }),
              L"검색 결과를 저장하지 못했습니다: 같은 이름의 폴더가 있습니다");
}
