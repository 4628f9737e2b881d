// What the library's windows keep is there again after the program has started anew.
#include "library/windows/resource.h"
#include "tests/kit/judges.h"
#include "tests/library/windows/window_support.h"

#include <optional>

namespace {

// The close is posted, so it is handled from the message loop and not inside this call, and the
// wait ends once the handle is no longer a window. A failed ASSERT_TRUE leaves only this helper;
// the calling test runs on.
void close_and_wait(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

} // namespace

TEST(library_windows, keep_a_search_an_album_a_station_and_the_views_across_a_restart) {
    library_files files;
    // The optional lets one test end the program and build it anew, while the files declared
    // before it outlive both runs.
    std::optional<running_window> program(std::in_place);

    HWND window = open_library_window(L"파일/라이브러리 검색", L"파일 / 라이브러리 찾기");
    set_text(window, IDC_SEARCH_CONDITION, L"%artist%");
    set_text(window, IDC_SEARCH_KEYWORD, L"a|z");
    press(window, IDC_SEARCH_FIND);
    // The artists are A, none and Z, so the keywords a and z hit the first and third tracks
    // whatever the case.
    ASSERT_EQ(column_of(GetDlgItem(window, IDC_SEARCH_RESULTS), 3), (texts{L"One", L"Three & more"}));
    close_and_wait(window);

    window = open_library_window(L"즐겨 찾기 앨범 관리", L"즐겨찾기 앨범");
    set_text(window, IDC_FAVORITE_ARTIST, L"가수");
    set_text(window, IDC_FAVORITE_TITLE, L"빈 앨범");
    press(window, IDC_FAVORITE_SAVE);
    close_and_wait(window);

    window = open_library_window(L"인터넷 방송|즐겨 찾기", L"즐겨 찾는 방송");
    set_text(window, IDC_STATION_NAME, L"곡 하나");
    set_text(window, IDC_STATION_ADDRESS, files.tracks[1].path);
    press(window, IDC_STATION_ADD);
    close_and_wait(window);
    program.reset();

    for (const wchar_t* file : {L"library\\search.xml", L"library\\favorates.xml", L"library\\favorate_cast.xml"})
        EXPECT_TRUE(kit::xmllint::accepts(kit::program_path(file))) << file;

    program.emplace();
    window = open_library_window(L"파일/라이브러리 검색", L"파일 / 라이브러리 찾기");
    // Nothing has pressed the find button in this run, so the rows and the keyword must come from
    // what the first run stored.
    EXPECT_EQ(column_of(GetDlgItem(window, IDC_SEARCH_RESULTS), 3), (texts{L"One", L"Three & more"}));
    EXPECT_EQ(window_text(GetDlgItem(window, IDC_SEARCH_KEYWORD)), L"a|z");
    close_and_wait(window);

    const auto albums = menu_group_named(L"Favorates Open", menu_position::file_open);
    EXPECT_EQ(captions_of(*albums), texts{L"즐겨찾기 앨범 열기|가수|빈 앨범"});
    // This entry is a marker: if opening the empty album replaced the list, it would be gone.
    program->add_record(L"C:\\kept.mp3");
    albums->execute(0, {});
    EXPECT_EQ(paths_in(program->list()), texts{L"C:\\kept.mp3"}) << "an album without tracks plays nothing";
    const auto stations = menu_group_named(L"Favorates Cast Open", menu_position::file_open);
    // The station's address is the path of a local track, so playing it needs no network. Here the
    // marker entry does give way.
    stations->execute(item_ending(*stations, L"|곡 하나"), {});
    EXPECT_EQ(paths_in(program->list()), texts{files.tracks[1].path});
    EXPECT_TRUE(kit::wait_until([&] { return program->player().is_playing(); }));
}
