// The internet-radio directory windows against directory servers on loopback, well-behaved or not: what they ask
// for, what they list, and what they hand to the player and the favourites.
#include "common/core/config_section.h"
#include "common/ui/window.h"
#include "contracts/action_set.h"
#include "contracts/config_page.h"
#include "library/resource.h"
#include "library/windows/resource.h"
#include "tests/kit/judges.h"
#include "tests/kit/server.h"
#include "tests/library/library_support.h"
#include "tests/library/windows/folder_browser.h"
#include "tests/library/windows/window_support.h"
#include "ui/options/options_tree.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Answers each request from a table of paths and bodies, and keeps the request lines. A path missing from the table
// gets a 404.
struct directory_server {
    // Guards answers and requests, which the server's handler and the test both use. All three are
    // declared before the server, so they exist before its first connection and outlive it when
    // the struct is destroyed.
    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::vector<std::string> requests;
    kit::server server{[this](kit::connection& client) {
        const std::string request = client.read_request();
        // Cuts the target out of a GET request line: the four characters of the method and its
        // space are skipped, and the text up to the protocol is kept. For GET /rank/index?page=1
        // HTTP/1.1 the protocol is found at 22, which leaves 18 characters, /rank/index?page=1.
        const std::string target = request.substr(4, request.find(" HTTP/") - 4);
        std::optional<std::string> body;
        {
            // The lock covers only the lookup. The body is copied out, so sending it to a slow
            // client does not keep the test from the table.
            std::lock_guard lock(mutex);
            requests.push_back(target);
            const std::string path = target.substr(0, target.find('?'));
            // The full target goes first, then the path without its query. So one entry for
            // /rank/index answers every page of it, while /sbin/newxml.phtml?genre=Rock can have a
            // body of its own beside the bare path.
            if (answers.contains(target))
                body = answers[target];
            else if (answers.contains(path))
                body = answers[path];
        }
        client.send(body ? kit::http_response(*body) : kit::http_response("", {}, "404 Not Found"));
    }};

    // May be called while the server runs; a second call for the same path replaces the earlier
    // body.
    void answer(const std::string& path, std::string body) {
        std::lock_guard lock(mutex);
        answers[path] = std::move(body);
    }
    // Hands over the request lines and empties the list under one lock, so no request is reported
    // twice or lost between. It also restarts the count that wait_for_fetch goes by.
    std::vector<std::string> take_requests() {
        std::lock_guard lock(mutex);
        return std::exchange(requests, {});
    }
};

// Sends the start of a directory, then an empty entry every 50 ms until released.
struct stalling_directory {
    // Atomic because the test sets it while the server's handler polls it; declared first so that
    // it outlives the server.
    std::atomic<bool> release = false;
    kit::server server{[this](kit::connection& client) {
        client.read_request();
        // Without a length in the header, an HTTP/1.0 body lasts until the connection closes, so
        // the client cannot take this start for the whole answer.
        client.send("HTTP/1.0 200 OK\r\n\r\n<directory>");
        // Ends on release or as soon as a send fails, which happens once the client has gone. The
        // directory element is left unclosed either way.
        while (!release && client.send("<entry/>"))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }};
};

// Opens the Icecast window, whose directory stalls, with the user's part running meanwhile: the window's first fetch
// may begin while the window is still being brought up, and its progress dialog then runs on this thread until the
// fetch ends, so the user is there from the start.
void with_window_of_stalled_fetch(const std::function<void(HWND window)>& user) {
    // The menu command may not return while the progress dialog is up, so the user's part has to
    // end that dialog: by closing the window, closing the dialog or releasing the server. What it
    // needs to keep, such as the window handle, it stores in variables of the caller.
    const auto menu = menu_group_named(L"Library", menu_position::view);
    kit::meanwhile([&] { menu->execute(item_ending(*menu, L"아이스캐스트"), {}); },
                   [&] { user(kit::wait_for_window([](HWND each) { return kit::title_of(each) == L"Icecast"; })); });
}

// The windows fetch as they open, so an address has to be written before the window is opened.
void set_address(const wchar_t* key, const std::wstring& address) {
    config_section(L"vumo_library.dll").write(key, address);
}

// The progress dialog of a fetch. The library's update shows one of the same title, which a test may have open.
HWND progress_dialog() {
    for (HWND window : kit::visible_windows(GetCurrentProcessId()))
        if (kit::title_of(window) == L"라이브러리" &&
            kit::title_of(GetDlgItem(window, IDC_FETCH_TEXT)) == L"목록을 가져 오는 중입니다")
            return window;
    return nullptr;
}

// A fetch runs its progress dialog on this thread, so a wait sees no more of it than its end: the end of the fetch
// that made the server's `requests`th request. A pressed button returns when its fetch has ended.
void wait_for_fetch(HWND window, directory_server& directory, std::size_t requests = 1) {
    // The request count alone is not enough, since the server notes a request before it has
    // answered. The window must also be enabled again and the dialog gone. The count runs from the
    // last take_requests, so a caller that has not emptied the list must ask for a higher number.
    EXPECT_TRUE(kit::wait_until([&] {
        std::lock_guard lock(directory.mutex);
        return directory.requests.size() >= requests && IsWindowEnabled(window) && !progress_dialog();
    }));
}

// Opens the window and waits until its first fetch has ended.
HWND open_directory(std::wstring_view item, const wchar_t* title, directory_server& directory) {
    // Waits for one request in the server's list, so requests left over from an earlier window
    // must have been taken before. It does not suit an address that leads elsewhere or a window
    // without an address, because no request would arrive.
    const HWND window = open_library_window(item, title);
    wait_for_fetch(window, directory);
    return window;
}

// Right-clicks the first selected row and picks the menu's item at `index`.
void pick_from_menu(HWND list, int index) {
    RECT row{};
    // A row must be selected beforehand; with none, this finds -1 and there is no rectangle to
    // click in.
    ListView_GetItemRect(list, ListView_GetNextItem(list, -1, LVNI_SELECTED), &row, LVIR_LABEL);
    // The popup menu runs its own message loop until an item is picked, so the click and the keys
    // are sent from the part that runs meanwhile.
    kit::meanwhile([&] {
        kit::click(kit::point_in(list, row.left + 20, (row.top + row.bottom) / 2), kit::button::right);
        kit::wait_for_window(L"#32768");
        // The menu opens with nothing highlighted, so one more Down than the index is needed:
        // index 2 takes three.
        for (int down = 0; down <= index; ++down)
            kit::press_key("Down");
        kit::press_key("Return");
    });
}

// Four entries of which two are to be listed. Rock FM has two genres, the entry in capitals shows
// that element names match in any case, Jazz points to a local file and the last has no address;
// those last two kinds are left out.
constexpr char yp_xml[] =
    "<?xml version='1.0' encoding='UTF-8'?><directory>"
    "<entry><server_name>Rock FM</server_name><listen_url>http://127.0.0.1:9/rock</listen_url>"
    "<genre>rock</genre><genre>Rock</genre><bitrate>128</bitrate><server_type>audio/mpeg</server_type>"
    "<current_song>곡 &amp; 노래</current_song></entry>"
    "<entry><server_name>Jazz</server_name><listen_url>C:\\jazz.mp3</listen_url></entry>"
    "<ENTRY><SERVER_NAME>재즈 방송</SERVER_NAME><LISTEN_URL>http://127.0.0.1:9/Jazz</LISTEN_URL>"
    "<GENRE>jazz</GENRE></ENTRY>"
    "<entry><server_name>No address</server_name></entry>"
    "</directory>";

// Each test starts with library files, a running program and a server whose table is empty, so a
// path gets a 404 until the test gives it an answer.
class radio_directories : public testing::Test {
protected:
    library_files files;
    running_window program;
    directory_server directory;
};

} // namespace

TEST_F(radio_directories, icecast_lists_downloads_once_filters_by_case_and_hands_stations_on) {
    directory.answer("/yp.xml", yp_xml);
    set_address(L"icecast_directory", directory.server.url(L"/yp.xml"));
    const HWND window = open_directory(L"아이스캐스트", L"Icecast", directory);
    const HWND list = GetDlgItem(window, IDC_RADIO_STATIONS);
    EXPECT_EQ(directory.take_requests(), std::vector<std::string>{"/yp.xml"});
    EXPECT_EQ(column_of(list, 1), (texts{L"Rock FM", L"재즈 방송"}));
    // Rock FM carries rock and then Rock; the later element is the one shown.
    EXPECT_EQ(column_of(list, 3), (texts{L"Rock", L"jazz"}));
    EXPECT_EQ(column_of(list, 2)[0], L"곡 & 노래");
    // The Icecast directory offers no genre choice, so that control stays hidden.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDC_RADIO_GENRE)));
    kit::screenshot(L"icecast_window", window);

    // Enter finds among the kept entries; only refresh downloads again.
    set_text(window, IDC_RADIO_SEARCH, L"Jazz");
    // A pressed key goes to the control with the focus, so the search box needs it before Enter.
    SetFocus(GetDlgItem(window, IDC_RADIO_SEARCH));
    kit::press_key("Return");
    // The second station has the genre jazz and an address ending in /Jazz. An empty list
    // therefore shows two things: case counts, and the address is not searched.
    EXPECT_TRUE(kit::wait_until([&] { return column_of(list, 1).empty(); })) << "the search is case-sensitive";
    set_text(window, IDC_RADIO_SEARCH, L"jazz");
    press(window, IDC_RADIO_FIND);
    EXPECT_EQ(column_of(list, 1), texts{L"재즈 방송"});
    EXPECT_TRUE(directory.take_requests().empty());
    // With the box empty, the refresh lists both stations again, which the selection of rows 0 and
    // 1 below depends on.
    set_text(window, IDC_RADIO_SEARCH, L"");
    press(window, IDC_RADIO_REFRESH);
    EXPECT_EQ(directory.take_requests(), std::vector<std::string>{"/yp.xml"});

    // A running track is stopped, the active playlist replaced by the selected stations in list order.
    program.list().add(files.tracks[0].path.c_str());
    // Playing a track first lets the next command show that it copes with a player already at work
    // and a playlist already filled.
    program.player().play(*program.list().entry_at(0));
    select_rows(list, {0, 1});
    press(window, IDC_RADIO_PLAY);
    EXPECT_EQ(paths_in(program.list()), (texts{L"http://127.0.0.1:9/rock", L"http://127.0.0.1:9/Jazz"}));
    press(window, IDC_RADIO_ADD);
    // Adding appends: two stations from the play command and the same two again make four, so
    // duplicates are allowed.
    EXPECT_EQ(paths_in(program.list()).size(), 4u);
    // With no station chosen, the buttons say so and change nothing.
    select_rows(list, {});
    press(window, IDC_RADIO_PLAY);
    EXPECT_EQ(text_of(window, IDC_RADIO_STATUS), L"재생할 방송을 목록에서 고르십시오");
    press(window, IDC_RADIO_ADD);
    EXPECT_EQ(text_of(window, IDC_RADIO_STATUS), L"재생 목록에 추가할 방송을 목록에서 고르십시오");
    kit::screenshot(L"icecast_window_nothing_chosen", window);
    // Still four: neither button touched the playlist while no row was selected.
    EXPECT_EQ(paths_in(program.list()).size(), 4u);
    select_rows(list, {1});
    RECT row{};
    ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
    // A double click plays the row under the pointer, so the four entries give way to this single
    // one.
    kit::double_click(kit::point_in(list, 40, (row.top + row.bottom) / 2));
    EXPECT_TRUE(kit::wait_until([&] { return paths_in(program.list()) == texts{L"http://127.0.0.1:9/Jazz"}; }));
    select_rows(list, {0});

    // The item at index 2 copies the address of the selected station.
    pick_from_menu(list, 2);
    EXPECT_TRUE(kit::wait_until([&] { return clipboard_text(window) == L"http://127.0.0.1:9/rock"; }));
    select_rows(list, {1});
    // The item at index 3 adds the station to the favourites. The file is read while the window is
    // still open, so the command itself must have written it.
    pick_from_menu(list, 3);
    const std::wstring favorites = kit::program_path(L"library\\favorate_cast.xml");
    ASSERT_TRUE(kit::xmllint::accepts(favorites));
    // Looked up by name, because the position in the file depends on how many stations stand
    // before it.
    EXPECT_EQ(kit::xmllint::xpath(favorites, "string(//cast[@name='재즈 방송']/@path)"), "http://127.0.0.1:9/Jazz");
}

TEST_F(radio_directories, shoutcast_asks_for_genres_the_top_list_a_genre_and_a_search) {
    // The bare path answers with the genres. A query without an entry of its own would fall back
    // to this list too, so the three queries used below get theirs.
    directory.answer("/sbin/newxml.phtml", "<genrelist><genre name='Rock'/><genre name='가요'/></genrelist>");
    // The second station lacks most attributes and has an empty type, to show what the columns
    // hold when the server leaves something out.
    const std::string stations = "<stationlist><tunein base='/sbin/tunein-station.pls'/>"
                                 "<station name='첫째' mt='AUDIO/MPEG' id='7' br='128' genre='Pop' ct='곡' lc='1,024'/>"
                                 "<station name='둘째' id='8' mt=''/></stationlist>";
    // The search is sent as UTF-8 with percent escapes: %EA%B0%80 is 가, %20 the space and
    // %EC%9A%94 is 요.
    for (const char* query : {"?genre=Top500", "?genre=Rock", "?search=%EA%B0%80%20%EC%9A%94"})
        directory.answer(std::string("/sbin/newxml.phtml") + query, stations);
    set_address(L"shoutcast_directory", directory.server.url(L"/sbin/newxml.phtml"));
    // Only the server's root is set here; the path comes from the base attribute in the station
    // list. Station 7 thus gets the root, /sbin/tunein-station.pls and a query with its id.
    set_address(L"shoutcast_tunein", directory.server.url(L""));
    const HWND window = open_directory(L"샤우트캐스트", L"Shoutcast", directory);
    const HWND list = GetDlgItem(window, IDC_RADIO_STATIONS);
    // Opening takes two requests in this order: first the genres, then the stations of the top
    // list.
    EXPECT_EQ(directory.take_requests(),
              (std::vector<std::string>{"/sbin/newxml.phtml", "/sbin/newxml.phtml?genre=Top500"}));
    // Top500 is not among the server's genres; the window puts it in front of them and selects it.
    EXPECT_EQ(choices_of(GetDlgItem(window, IDC_RADIO_GENRE)), (texts{L"Top500", L"Rock", L"가요"}));
    EXPECT_EQ(text_of(window, IDC_RADIO_GENRE), L"Top500");
    // AUDIO/MPEG counts as mp3 whatever its case, and an empty type is shown as aac+.
    EXPECT_EQ(column_of(list, 5), (texts{L"mp3", L"aac+"}));
    EXPECT_EQ(column_of(list, 6), (texts{L"1,024", L""}));
    EXPECT_EQ(column_of(list, 0)[0], directory.server.url(L"/sbin/tunein-station.pls?id=7&filename=playlist.pls"));
    kit::screenshot(L"shoutcast_window", window);

    choose(window, IDC_RADIO_GENRE, 1);
    // The list was emptied after opening, so the first request seen now is the one for Rock.
    wait_for_fetch(window, directory, 1);
    set_text(window, IDC_RADIO_SEARCH, L"가 요");
    press(window, IDC_RADIO_FIND);
    // The press returns when its fetch has ended, so no wait is needed between the search and the
    // refresh.
    press(window, IDC_RADIO_REFRESH);
    const std::string search = "/sbin/newxml.phtml?search=%EA%B0%80%20%EC%9A%94";
    EXPECT_EQ(directory.take_requests(), (std::vector<std::string>{"/sbin/newxml.phtml?genre=Rock", search, search}))
        << "a refresh repeats the search";
}

TEST_F(radio_directories, the_ranking_lists_pages_genres_and_searches) {
    auto page = [](const std::string& pages) {
        // The page is served in the ANSI code page rather than UTF-8. The heading row sits in a
        // table of its own, apart from the table with the station and the page numbers, and the
        // station's address is a link in the last cell.
        return to_ansi(L"<html><body><table><tr><th>순위</th><th>방송국 명</th><th>평균 청취수</th><th>최대 청취수</th>"
                       L"</tr></table><table><tr><td>1</td><td>-</td><td>첫 방송</td><td>1,234명</td><td>-</td>"
                       L"<td>-</td><td>-</td><td>-</td><td>-</td><td><a href='http://R.example/Live.pls'>듣기</a></td>"
                       L"</tr><tr><td>" +
                       from_utf8(pages) + L"</td></tr></table></body></html>");
    };
    directory.answer("/rank/index", page("[1] [2] [12]"));
    directory.answer("/rank/genre", page("[1] [2] [3]"));
    set_address(L"ranking_site", directory.server.url(L""));
    const HWND window = open_directory(L"국내 방송", L"국내 방송 목록", directory);
    const HWND list = GetDlgItem(window, IDC_RADIO_STATIONS);
    // Opening asks for page 1, which the entry without a query answers.
    EXPECT_EQ(directory.take_requests(), std::vector<std::string>{"/rank/index?page=1"});
    EXPECT_EQ(column_of(list, 1), texts{L"첫 방송"});
    // The comma and the unit after the figure are removed: 1,234명 becomes 1234.
    EXPECT_EQ(column_of(list, 2), texts{L"1234"});
    // The capital R and L must survive, since the path of an address may depend on case.
    EXPECT_EQ(column_of(list, 0), texts{L"http://R.example/Live.pls"});
    // The last number counts, not how many are printed: [1] [2] [12] stands for twelve pages.
    EXPECT_EQ(choices_of(GetDlgItem(window, IDC_RADIO_PAGE)).size(), 12u);
    EXPECT_EQ(text_of(window, IDC_RADIO_PAGE), L"1");
    EXPECT_EQ(text_of(window, IDC_RADIO_GENRE), L"선택하지않음");
    kit::screenshot(L"ranking_window", window);

    // Choosing a genre goes back to page 1; its code, BLKR, appears in the request.
    choose(window, IDC_RADIO_GENRE, 6);
    wait_for_fetch(window, directory, 1);
    // Index 2 is page 3, and the genre stays in force. No request has been taken since the genre
    // was chosen, so the wait below asks for two.
    choose(window, IDC_RADIO_PAGE, 2);
    wait_for_fetch(window, directory, 2);
    EXPECT_EQ(text_of(window, IDC_RADIO_PAGE), L"3");
    set_text(window, IDC_RADIO_SEARCH, L"방송");
    press(window, IDC_RADIO_FIND);
    // A search drops the genre and starts at page 1. Its keyword is escaped from the ANSI bytes,
    // so 방송 is %B9%E6%BC%DB and not the UTF-8 sequence that Shoutcast gets.
    EXPECT_EQ(directory.take_requests(),
              (std::vector<std::string>{"/rank/genre?code=BLKR&page=1", "/rank/genre?code=BLKR&page=3",
                                        "/rank/search?keyname=cname&keyword=%B9%E6%BC%DB&page=1"}));
    // The server has no entry for /rank/search and answers 404. The rows and the page choices of
    // the genre must not stay behind.
    EXPECT_TRUE(column_of(list, 1).empty()) << "the search page has another layout";
    EXPECT_TRUE(choices_of(GetDlgItem(window, IDC_RADIO_PAGE)).empty());
}

TEST_F(radio_directories, enter_outside_the_search_box_finds_once) {
    directory.answer("/sbin/newxml.phtml", "<genrelist><genre name='Rock'/></genrelist>");
    set_address(L"shoutcast_directory", directory.server.url(L"/sbin/newxml.phtml"));
    set_address(L"ranking_site", directory.server.url(L""));
    // The two windows with a search on the server, each with the request that Enter must cause.
    // What comes back does not matter here, only what was asked.
    const struct {
        const wchar_t* item;
        const wchar_t* title;
        std::string search;
    } windows[] = {
        {L"샤우트캐스트", L"Shoutcast", "/sbin/newxml.phtml?search=rock"},
        {L"국내 방송", L"국내 방송 목록", "/rank/search?keyname=cname&keyword=rock&page=1"},
    };
    for (const auto& each : windows) {
        SCOPED_TRACE(to_utf8(each.title));
        const HWND window = open_directory(each.item, each.title, directory);
        set_text(window, IDC_RADIO_SEARCH, L"rock");
        // Drops the requests made on opening, so that both the wait and the comparison see only
        // what Enter causes.
        directory.take_requests();
        kit::activate(window);
        // The focus lies on the station list, so Enter has to reach the search by way of the
        // window and not the search box.
        SetFocus(GetDlgItem(window, IDC_RADIO_STATIONS));
        kit::press_key("Return");
        wait_for_fetch(window, directory);
        // One element exactly: Enter handled in two places would show as a second request.
        EXPECT_EQ(directory.take_requests(), std::vector<std::string>{each.search});
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wait_until_closed(window));
    }
}

TEST_F(radio_directories, the_ranking_site_is_set_on_the_library_page_which_its_window_names) {
    // Opened without open_directory, since no request can arrive while no site is set.
    HWND window = open_library_window(L"국내 방송", L"국내 방송 목록");
    EXPECT_TRUE(kit::wait_until([&] {
        return text_of(window, IDC_RADIO_STATUS) == L"목록 주소가 없습니다: 옵션 > 라이브러리에서 입력하십시오";
    }));
    kit::screenshot(L"ranking_window_without_site", window);
    EXPECT_TRUE(shows_its_whole_text(GetDlgItem(window, IDC_RADIO_STATUS)));
    // The status text sends the user to a page called 라이브러리, so renaming that page in the options
    // tree has to fail here.
    EXPECT_TRUE(std::ranges::any_of(options_tree, [](const options_label& label) {
        return std::wstring_view(label.text) == L"라이브러리";
    })) << "the page that it names is in the options";
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_until_closed(window));

    // A plain window of the dialog class stands in for the options window, as the page needs a
    // parent to be created in.
    const HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370,
                                      nullptr, nullptr, nullptr, nullptr);
    auto page = find_component<config_page>(
        [](config_page& candidate) { return candidate.get_name() == std::wstring(L"Library"); });
    HWND shown = page->create(host, 0, -1, 0, -1);
    ShowWindow(shown, SW_SHOW);
    SetWindowPos(host, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    kit::screenshot(L"library_page", host);
    // Typed with blanks around it and a slash at the end; both are to be removed when the page is
    // applied, as request paths are joined to the site.
    set_text(shown, IDC_RANKING_SITE, L" " + directory.server.url(L"/") + L" ");
    page->apply();
    // Creating the page a second time makes it show the stored address rather than the text typed
    // into the first one.
    shown = page->create(host, 0, -1, 0, -1);
    EXPECT_EQ(text_of(shown, IDC_RANKING_SITE), directory.server.url(L""));
    DestroyWindow(host);

    // A page without the ranking's table is no answer of the site's.
    directory.answer("/rank/index", "<html><body><table></table></body></html>");
    window = open_directory(L"국내 방송", L"국내 방송 목록", directory);
    EXPECT_EQ(directory.take_requests(), std::vector<std::string>{"/rank/index?page=1"});
    EXPECT_EQ(text_of(window, IDC_RADIO_STATUS), L"목록을 가져오지 못했습니다: 연결을 확인하십시오");
}

TEST_F(radio_directories, answer_while_a_server_stalls_end_bad_answers_well_and_close_during_a_fetch) {
    stalling_directory stalling;
    set_address(L"icecast_directory", stalling.server.url(L"/yp.xml"));
    HWND window = nullptr;
    with_window_of_stalled_fetch([&](HWND opened) {
        window = opened;
        HWND progress = nullptr;
        // The assignment inside the condition keeps the handle for the checks that follow.
        ASSERT_TRUE(kit::wait_until([&] { return (progress = progress_dialog()) != nullptr; }));
        EXPECT_EQ(window_text(GetDlgItem(progress, IDC_FETCH_TEXT)), L"목록을 가져 오는 중입니다");
        kit::screenshot(L"fetch_progress", progress);
        DWORD_PTR answer = 0;
        // WM_NULL does nothing, but it returns only if the window's thread handles messages; an
        // answer within two seconds shows that the stalled fetch does not block it.
        EXPECT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(progress_dialog());
    // Released only now: the window and the dialog went away while the server was still sending,
    // so closing did not wait for the fetch.
    stalling.release = true;

    // Each bad answer ends with an empty list that says why, and no progress dialog left; the window opens anew each
    // time. An answer that is no directory is a failed fetch; a directory without a station finds none.
    directory.answer("/garbage", std::string("\x00\xFF<entry><<<", 11));
    directory.answer("/empty", "");
    directory.answer("/no_station", "<directory></directory>");
    std::string many = "<directory>";
    // Ten thousand names of 1500 characters make some 15 million characters, and every entry must
    // arrive as a row.
    for (int entry = 0; entry < 10000; ++entry)
        many += "<entry><server_name>" + std::string(1500, 'n') + "</server_name><listen_url>http://127.0.0.1:9/" +
                std::to_string(entry) + "</listen_url></entry>";
    directory.answer("/many", many + "</directory>");
    // Two ways to hang up: this server does so without reading anything, the next one after it has
    // read the request.
    const kit::server closes_at_once([](kit::connection&) {});
    const kit::server closes_after_the_request([](kit::connection& client) { client.read_request(); });
    // Reads on until the client gives up, so the connection stays open without an answer and the
    // window has to end the fetch by itself.
    const kit::server silent([](kit::connection& client) {
        client.read_request();
        client.read_to_end();
    });
    const std::wstring failed = L"목록을 가져오지 못했습니다: 연결을 확인하십시오";
    const std::wstring none = L"찾은 방송이 없습니다";
    const struct {
        std::wstring address;
        int rows;
        std::wstring status;
    } answers[] = {
        {directory.server.url(L"/garbage"), 0, failed},
        {directory.server.url(L"/empty"), 0, failed},
        {directory.server.url(L"/no_station"), 0, none},
        {directory.server.url(L"/missing"), 0, failed},
        {L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/yp.xml", 0, failed},
        {directory.server.url(L"/many"), 10000, L""},
        {closes_at_once.url(L"/yp.xml"), 0, failed},
        {closes_after_the_request.url(L"/yp.xml"), 0, failed},
        {silent.url(L"/yp.xml"), 0, L"목록을 가져오지 못했습니다: 서버가 응답하지 않습니다"},
    };
    for (const auto& [address, rows, status] : answers) {
        set_address(L"icecast_directory", address);
        directory.take_requests();
        // Not open_directory: several of these addresses never reach the directory server, so
        // waiting for its request would be in vain.
        window = open_library_window(L"아이스캐스트", L"Icecast");
        const HWND list = GetDlgItem(window, IDC_RADIO_STATIONS);
        // The end of the fetch, the rows and the status are awaited together, because an empty
        // list alone is already true before the answer arrives. The two checks after it tell which
        // part failed, and for which address.
        EXPECT_TRUE(kit::wait_until([&] {
            return IsWindowEnabled(window) && !progress_dialog() && ListView_GetItemCount(list) == rows &&
                   text_of(window, IDC_RADIO_STATUS) == status;
        }));
        EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, IDC_RADIO_STATIONS)), rows) << to_utf8(address);
        EXPECT_EQ(text_of(window, IDC_RADIO_STATUS), status) << to_utf8(address);
        if (rows == 0)
            kit::screenshot(L"icecast_window_" + std::to_wstring(status.size()), window);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(wait_until_closed(window));
    }
}

// SHOUTcast and the ranking site fetch as Icecast does: a server that closes without a word and one that falls silent
// each end in their own words.
TEST_F(radio_directories, the_other_directories_say_why_a_closing_or_silent_server_gave_no_list) {
    const kit::server closes([](kit::connection& client) { client.read_request(); });
    const kit::server silent([](kit::connection& client) {
        client.read_request();
        client.read_to_end();
    });
    const struct {
        const wchar_t* key;
        const wchar_t* item;
        const wchar_t* title;
        const wchar_t* path;
    } directories[] = {
        {L"shoutcast_directory", L"샤우트캐스트", L"Shoutcast", L"/sbin/newxml.phtml"},
        {L"ranking_site", L"국내 방송", L"국내 방송 목록", L""},
    };
    // Each server goes with the status it must lead to. Pointers are kept because both directories
    // use the same two servers.
    const std::pair<const kit::server*, std::wstring> servers[] = {
        {&closes, L"목록을 가져오지 못했습니다: 연결을 확인하십시오"},
        {&silent, L"목록을 가져오지 못했습니다: 서버가 응답하지 않습니다"},
    };
    for (const auto& each : directories)
        for (const auto& [server, status] : servers) {
            SCOPED_TRACE(to_utf8(each.title) + ": " + to_utf8(status));
            set_address(each.key, server->url(each.path));
            // The count runs on across directories, so only its growth shows that this window's
            // fetch connected.
            const int before = server->connection_count();
            const HWND window = open_library_window(each.item, each.title);
            EXPECT_TRUE(kit::wait_until([&] {
                return IsWindowEnabled(window) && !progress_dialog() && text_of(window, IDC_RADIO_STATUS) == status;
            })) << to_utf8(text_of(window, IDC_RADIO_STATUS));
            EXPECT_GT(server->connection_count(), before) << "the fetch reached the server";
            EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, IDC_RADIO_STATIONS)), 0);
            PostMessageW(window, WM_CLOSE, 0, 0);
            EXPECT_TRUE(wait_until_closed(window));
        }
}

// A refresh while the fetch whose progress dialog was closed still runs shows that fetch's progress again, and its
// end closes it: the press is neither lost nor a second fetch.
TEST_F(radio_directories, a_refresh_after_the_progress_was_closed_shows_the_running_fetch) {
    stalling_directory stalling;
    set_address(L"icecast_directory", stalling.server.url(L"/yp.xml"));
    HWND window = nullptr;
    with_window_of_stalled_fetch([&](HWND opened) {
        window = opened;
        ASSERT_TRUE(kit::wait_until([] { return progress_dialog() != nullptr; }));
        // Closing the dialog hides the progress only; the server is not released and goes on
        // sending.
        PostMessageW(progress_dialog(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([] { return progress_dialog() == nullptr; }));
    });
    // The window must be usable again with its fetch still running, or the refresh could not be
    // pressed.
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowEnabled(window) != 0; }));
    // The command stays in the dialog until the fetch ends, so the release has to come from the
    // part that runs meanwhile, and only after the dialog was seen.
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_RADIO_REFRESH, BN_CLICKED), 0); },
                   [&] {
                       EXPECT_TRUE(kit::wait_until([] { return progress_dialog() != nullptr; }));
                       stalling.release = true;
                   });
    EXPECT_FALSE(progress_dialog());
    // A single connection shows that the refresh joined the running fetch and did not start one of
    // its own.
    EXPECT_EQ(stalling.server.connection_count(), 1);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wait_until_closed(window));
}

// Closes the window and asks it to refresh from inside the fetch's progress dialog, where the fetch still runs.
LRESULT CALLBACK close_then_refresh(HWND helper, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_APP)
        return DefWindowProcW(helper, message, wparam, lparam);
    // Must happen on the thread that owns the window, as DestroyWindow refuses a window of another
    // thread.
    DestroyWindow(reinterpret_cast<HWND>(lparam));
    // The closed window has no button left to press, so the refresh is found by its caption among
    // the actions of every component.
    for (auto set : components<action_set>())
        for (int index = 0; index < set->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            set->get_caption(index, &caption);
            if (caption && std::wstring_view(caption) == L"아이스캐스트 목록 새로고침")
                set->execute(index, {});
        }
    return 0;
}

TEST_F(radio_directories, a_window_closed_during_its_fetch_takes_no_more_actions) {
    stalling_directory stalling;
    set_address(L"icecast_directory", stalling.server.url(L"/yp.xml"));
    // A message-only window: it is never shown and serves just to bring a call onto this thread.
    const HWND helper = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(helper, GWLP_WNDPROC, LONG_PTR(close_then_refresh));
    HWND window = nullptr;
    bool another_fetch = false;
    with_window_of_stalled_fetch([&](HWND opened) {
        window = opened;
        ASSERT_TRUE(kit::wait_until([] { return progress_dialog() != nullptr; }));
        // The timeout matters: if the refresh did open a dialog, the call would not return in
        // time, and the user's part must go on to close that dialog.
        SendMessageTimeoutW(helper, WM_APP, 0, LPARAM(window), SMTO_NORMAL, 2000, nullptr);
        // A refresh of the closed window would wait in a progress dialog of its own, which no fetch ends.
        if (kit::wait_until([] { return progress_dialog() != nullptr; }, 1000)) {
            // Noted here and judged after the fetch, so that the extra dialog can be closed first
            // and the test comes to an end.
            another_fetch = true;
            PostMessageW(progress_dialog(), WM_CLOSE, 0, 0);
        }
        stalling.release = true;
    });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(another_fetch);
    DestroyWindow(helper);
}

// Play and add fetch a station's list address while the window takes its messages. A close that comes meanwhile ends
// the command once the list has come: nothing reaches the player, and the window is not touched.
TEST_F(radio_directories, a_close_while_a_station_list_is_fetched_ends_the_command) {
    std::atomic<bool> release = false;
    // The handler gets a reference to release, which is therefore declared first and outlives the
    // server.
    kit::server lists(kit::sends_a_station_list_once(release));
    directory.answer("/yp.xml", "<directory><entry><server_name>List FM</server_name><listen_url>" +
                                    to_utf8(lists.url(L"/station.pls")) + "</listen_url></entry></directory>");
    set_address(L"icecast_directory", directory.server.url(L"/yp.xml"));
    // Both commands fetch the station's list before they act, so each must stop in the same way.
    for (const int command : {IDC_RADIO_PLAY, IDC_RADIO_ADD}) {
        SCOPED_TRACE(command);
        // Set back for the second command, which would otherwise find its list released from the
        // start.
        release = false;
        directory.take_requests();
        const HWND window = open_directory(L"아이스캐스트", L"Icecast", directory);
        select_rows(GetDlgItem(window, IDC_RADIO_STATIONS), {0});
        // The server is shared by both rounds, so the wait compares with the count before this
        // command.
        const int asked = lists.connection_count();
        kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, command, 0); },
                       [&] {
                           // Closing before the connection exists would test a different moment;
                           // from here on the command is known to be waiting for its list.
                           ASSERT_TRUE(kit::wait_until([&] { return lists.connection_count() > asked; }));
                           PostMessageW(window, WM_CLOSE, 0, 0);
                           ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
                           // The list comes only after the window is gone, so the command
                           // continues without a window.
                           release = true;
                       });
        EXPECT_EQ(paths_in(program.list()), texts{});
        EXPECT_FALSE(program.player().is_playing());
    }
}

TEST(radio_and_bind_folders, a_kept_station_and_a_bound_folder_play_again_after_a_restart) {
    library_files files;
    directory_server directory;
    directory.answer("/yp.xml", yp_xml);
    // Held in an optional so that the program can be ended and started again, while the files and
    // the server live on around it.
    std::optional<running_window> program(std::in_place);
    set_address(L"icecast_directory", directory.server.url(L"/yp.xml"));
    HWND window = open_directory(L"아이스캐스트", L"Icecast", directory);
    select_rows(GetDlgItem(window, IDC_RADIO_STATIONS), {0});
    // Index 3 is the item that keeps a station as a favourite, which the second run must find.
    pick_from_menu(GetDlgItem(window, IDC_RADIO_STATIONS), 3);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_until_closed(window));

    const std::wstring folder = quiet_music_folder(files);
    // Stored as the folder used last, so that the browser offers it and the user's part only has
    // to confirm.
    config_section(L"app").write(L"open_folder", folder);
    window = open_library_window(L"바인드 폴더 관리", L"바인드 폴더 관리");
    take_offered_folder(window, IDC_BIND_ADD_FOLDER);
    set_text(window, IDC_BIND_NAME, L"음악 폴더");
    press(window, IDC_BIND_SAVE);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_until_closed(window));
    // The program ends before the files are judged, and what the second one knows can then come
    // only from them.
    program.reset();

    for (const wchar_t* file : {L"library\\bindfolder.xml", L"library\\favorate_cast.xml"})
        EXPECT_TRUE(kit::xmllint::accepts(kit::program_path(file))) << to_utf8(file);
    program.emplace();
    const auto stations = menu_group_named(L"Favorates Cast Open", menu_position::file_open);
    stations->execute(item_ending(*stations, L"|Rock FM"), {});
    EXPECT_EQ(paths_in(program->list()), texts{L"http://127.0.0.1:9/rock"});
    const auto folders = menu_group_named(L"Folder", menu_position::file_open);
    ASSERT_EQ(captions_of(*folders), texts{L"바인드 폴더 열기|음악 폴더"});
    folders->execute(0, {});
    // Both tracks lie in subfolders of the bound folder, so opening it has to go down into them.
    EXPECT_EQ(paths_in(program->list()), (texts{folder + L"\\가수A\\one.wav", folder + L"\\가수B\\two.wav"}));
    EXPECT_TRUE(kit::wait_until([&] { return program->player().is_playing(); }));
}

// The scan holds the library for its whole length; neither window reads it.
TEST(radio_and_bind_folders, answer_while_the_library_is_scanned) {
    library_files files;
    toy_track(kit::temp_path(L"음악\\slow.toy"));
    directory_server directory;
    directory.answer("/yp.xml", yp_xml);
    const std::wstring folder = quiet_music_folder(files);
    running_window program;
    set_address(L"icecast_directory", directory.server.url(L"/yp.xml"));
    config_section(L"app").write(L"open_folder", folder);
    const HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370,
                                      nullptr, nullptr, nullptr, nullptr);
    auto page_component = find_component<config_page>(
        [](config_page& candidate) { return candidate.get_name() == std::wstring(L"Library"); });
    const HWND page = page_component->create(host, 0, -1, 0, -1);
    // The update scans the folders in this list, so the music folder with the slow track is
    // entered before the button is pressed.
    SendDlgItemMessageW(page, IDC_FOLDER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(files.folder.c_str()));

    // Keeps the slow track from opening, so that the scan stops there and holds the library.
    slow_track_may_open = false;
    texts stations, bound;
    // Only arranges the work; it runs once the scan started by the update command below has
    // reached the slow track. The two result lists are filled inside because both windows are gone
    // before the checks.
    when_scan_waits([&] {
        const HWND icecast = open_directory(L"아이스캐스트", L"Icecast", directory);
        stations = column_of(GetDlgItem(icecast, IDC_RADIO_STATIONS), 1);
        DestroyWindow(icecast);
        const HWND binder = open_library_window(L"바인드 폴더 관리", L"바인드 폴더 관리");
        take_offered_folder(binder, IDC_BIND_ADD_FOLDER);
        set_text(binder, IDC_BIND_NAME, L"검사 중");
        press(binder, IDC_BIND_SAVE);
        bound = column_of(GetDlgItem(binder, IDC_BIND_DEFINITIONS), 1);
        DestroyWindow(binder);
        // Lets the scan go on; without it the update command would have nothing to end its wait.
        slow_track_may_open = true;
    });
    SendMessageW(page, WM_COMMAND, IDC_UPDATE, 0);
    DestroyWindow(host);
    // Shows that the work above ran to its end, for the flag is set in its last step.
    EXPECT_TRUE(slow_track_may_open);
    EXPECT_EQ(stations, (texts{L"Rock FM", L"재즈 방송"}));
    // The first row is the line for a new definition, so the saved folder comes second.
    EXPECT_EQ(bound, (texts{L"* 새 바인드 폴더 *", L"검사 중"}));
}
