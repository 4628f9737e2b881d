// The internet-radio directories against servers on loopback: well-behaved, slow, huge and malformed.
#include "tests/library/library_support.h"

#include "common/core/config_section.h"
#include "library/radio/directory_request.h"
#include "library/radio/icecast_directory.h"
#include "library/radio/ranking_directory.h"
#include "library/radio/shoutcast_directory.h"
#include "tests/kit/files.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <chrono>
#include <functional>
#include <future>
#include <mutex>

namespace {

using run = kit::loaded_libraries;

// Answers every request with `body`, and keeps the request lines.
struct directory_server {
    explicit directory_server(std::string answer) : body(std::move(answer)) {}

    std::string body;
    std::mutex mutex;
    std::vector<std::string> requests;
    // Declared last because the handler uses the members above: they exist before the server
    // starts and outlive it when the object is destroyed.
    kit::server server{[this](kit::connection& client) {
        std::string request = client.read_request();
        {
            // The lock covers just the note, not the sending, so a slow client does not block
            // take_requests.
            std::lock_guard lock(mutex);
            // Cuts "GET /yp.xml HTTP/1.1" down to "GET /yp.xml", so the tests do not depend on the
            // protocol version or the headers.
            requests.push_back(request.substr(0, request.find(" HTTP/")));
        }
        client.send(kit::http_response(body));
    }};

    // Hands over the noted requests and empties the list, so a later call returns just what came
    // in between.
    std::vector<std::string> take_requests() {
        std::lock_guard lock(mutex);
        return std::exchange(requests, {});
    }
};

// Points a directory at a test server through the library's own settings. The address is read when
// a fetch starts, so it has to be set before the fetch.
void set_address(const wchar_t* key, const std::wstring& address) {
    config_section(L"vumo_library.dll").write(key, address);
}

// The fetch functions take a stop flag; this one stays false for tests that never cancel.
const std::atomic<bool> go_on = false;

TEST(icecast_directory, lists_the_entries_with_a_name_and_a_network_address) {
    run program;
    std::string long_name(100'000, 'n');
    // Two of these entries qualify. The others lack a name or an address, give a local path or a
    // URL without a host, or sit inside another element. The first entry also has a tag in
    // capitals and two genres, of which the last one counts.
    directory_server directory("<?xml version='1.0' encoding='UTF-8'?><directory>"
                               "<entry><server_name>라디오 &amp; 음악</server_name><LISTEN_URL>http://a.example:8000/"
                               "live</LISTEN_URL><genre>rock</genre><GENRE>Jazz</GENRE><bitrate>128</bitrate>"
                               "<server_type>audio/mpeg</server_type><current_song>노래</current_song></entry>"
                               "<entry><server_name>no address</server_name></entry>"
                               "<entry><server_name>local</server_name><listen_url>C:\\x.exe</listen_url></entry>"
                               "<entry><server_name>empty host</server_name><listen_url>http://</listen_url></entry>"
                               "<entry><listen_url>http://nameless/</listen_url></entry>"
                               "<other><entry><server_name>nested</server_name></entry></other>"
                               "<entry><server_name>" +
                               long_name +
                               "</server_name><listen_url>mms://B.Example/Up</listen_url></entry>"
                               "</directory>");
    set_address(L"icecast_directory", directory.server.url(L"/yp.xml"));

    // value() throws if the fetch failed, which ends the test here instead of comparing an empty
    // list.
    std::vector<icecast_entry> entries = fetch_icecast_directory(go_on).value();
    EXPECT_EQ(directory.take_requests(), std::vector<std::string>{"GET /yp.xml"});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (icecast_entry{L"http://a.example:8000/live", L"라디오 & 음악", L"노래", L"Jazz", L"128",
                                         L"audio/mpeg"}));
    // The 100,000 characters must arrive uncut.
    EXPECT_EQ(entries[1].server_name.size(), long_name.size());
    EXPECT_EQ(entries[1].listen_url, L"mms://B.Example/Up");

    struct row {
        const wchar_t* search;
        bool matches;
    };
    // The search respects case: "Jazz" finds the genre and "jazz" does not. "Rock" fails because
    // the second genre replaced the first. An empty search matches the entry.
    for (auto [search, matches] : {row{L"", true}, row{L"음악", true}, row{L"Jazz", true}, row{L"jazz", false},
                                   row{L"라디오 & 음악", true}, row{L"Rock", false}})
        EXPECT_EQ(icecast_entry_matches(entries[0], search), matches) << to_utf8(search);
}

TEST(shoutcast_directory, asks_for_genres_top_lists_and_searches_with_encoded_words) {
    run program;
    // The genre without a name is dropped. The same body also answers the station requests below,
    // whose results are ignored because just their request lines are checked.
    directory_server directory("<genrelist><genre name='Rock'/><genre/><genre name='가요'/></genrelist>");
    set_address(L"shoutcast_directory", directory.server.url(L"/sbin/newxml.phtml"));

    EXPECT_EQ(fetch_shoutcast_genres(go_on), (texts{L"Rock", L"가요"}));
    fetch_shoutcast_stations(L"", L"", go_on);
    fetch_shoutcast_stations(L"top500", L"", go_on);
    fetch_shoutcast_stations(L"가요 & 팝", L"", go_on);
    fetch_shoutcast_stations(L"Rock", L"a b&genre=x", go_on);
    // The first line is the genre list. No genre at all asks for Top500, and "top500" is sent with
    // its capital. Words go out as percent-encoded UTF-8, so "가" becomes %EA%B0%80, and "&" and
    // "=" become %26 and %3D and cannot start another parameter. When search words are given, the
    // genre is left out.
    EXPECT_EQ(directory.take_requests(),
              (std::vector<std::string>{"GET /sbin/newxml.phtml", "GET /sbin/newxml.phtml?genre=Top500",
                                        "GET /sbin/newxml.phtml?genre=Top500",
                                        "GET /sbin/newxml.phtml?genre=%EA%B0%80%EC%9A%94%20%26%20%ED%8C%9D",
                                        "GET /sbin/newxml.phtml?search=a%20b%26genre%3Dx"}));
}

TEST(shoutcast_directory, builds_tune_in_addresses_only_on_the_tune_in_server) {
    // The second station is dropped for want of an id. The tunein element is found although it is
    // nested in another one.
    std::string stations = "<stationlist><station name='첫째' mt='AUDIO/MPEG' id='7' br='128' genre='Pop' ct='곡' "
                           "lc='1,024'/><station name='no id'/><station name='둘째' id='a&amp;b' mt=''/>"
                           "<station name='셋째' id='9'/><other><tunein base='/sbin/tunein-station.pls'/></other>"
                           "</stationlist>";
    // The server address ends in a slash and the base begins with one; the result must have a
    // single slash between them.
    std::vector<shoutcast_station> read = read_shoutcast_stations(stations, L"http://tune.example/");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], (shoutcast_station{L"http://tune.example/sbin/tunein-station.pls?id=7&filename=playlist.pls",
                                          L"첫째", L"곡", L"Pop", L"128", L"mp3", L"1,024"}));
    // Two encodings meet here: the XML text "a&amp;b" is the id "a&b", which the query needs as
    // "a%26b".
    EXPECT_EQ(read[1].address, L"http://tune.example/sbin/tunein-station.pls?id=a%26b&filename=playlist.pls");
    // An empty "mt" reads as aac+, while a station without the attribute gets an empty type, as
    // the next check shows.
    EXPECT_EQ(read[1].type, L"aac+");
    EXPECT_EQ(std::tuple(read[2].type, read[2].listeners), std::tuple(L"", L""));

    // Joined to the server address, "@evil.example/x.pls" would turn "tune.example" into the user
    // name of another host. Bases that begin with two slashes, or a slash and a backslash, can
    // also be taken for a host. Each of these, like a full URL or an empty base, must empty the
    // whole list.
    for (const char* base : {"@evil.example/x.pls", "//evil.example/x.pls", "/\\evil", "http://evil.example/x", ""}) {
        std::string other = stations;
        // 24 is the length of "/sbin/tunein-station.pls", so exactly the base is replaced.
        other.replace(other.find("/sbin/tunein-station.pls"), 24, base);
        EXPECT_TRUE(read_shoutcast_stations(other, L"http://tune.example").empty()) << base;
    }
    // Without a tunein element there is no path to build addresses from, so nothing is listed.
    EXPECT_TRUE(read_shoutcast_stations("<stationlist><station id='1'/></stationlist>", L"http://t").empty());
}

// A ranking page as the site writes it, in the system's code page, with the rows given.
std::string ranking_html(bool search, const std::vector<std::vector<std::wstring>>& rows) {
    // This first table holds the header words run together in a single cell. The reader must not
    // take it for the header, or it would read the wrong table as stations.
    std::wstring html = L"<html><body><table><tr><td>다른 표 순위방송국명평균청취수최대청취수</td></tr></table>";
    // The search layout has no rank column, which moves the later cells one to the left. Line
    // breaks inside the header cells must count as spaces.
    html += search
                ? L"<table><tr><th>방송국 명</th><th>평균\r\n청취수</th><th>최대 청취수</th></tr></table>"
                : L"<table><tr><th>순위</th><th>방송국 명</th><th>평균 청취수</th><th>최대\n청취수</th></tr></table>";
    html += L"<table>";
    for (const auto& cells : rows) {
        html += L"<tr>";
        for (const std::wstring& cell : cells)
            html += L"<td>" + cell + L"</td>";
        html += L"</tr>";
    }
    // The Korean text survives this conversion only where the system's code page contains it.
    return to_ansi(html + L"</table></body></html>");
}

// Fills a row with "-" and puts the listeners in the cell after the name, so name_cell + 1 must be
// below `cells`. A link_cell outside the row leaves the link out: with 9 cells, link cell 9 does
// not exist.
std::vector<std::wstring> station_row(int name_cell, std::wstring name, std::wstring listeners, int link_cell,
                                      std::wstring link, int cells = 10) {
    std::vector<std::wstring> row(cells, L"-");
    row[name_cell] = std::move(name);
    row[name_cell + 1] = std::move(listeners);
    if (link_cell < cells)
        row[link_cell] = std::move(link);
    return row;
}

TEST(ranking_directory, reads_the_table_that_follows_the_header_table) {
    std::wstring link = L"<a href=\"HTTP://Radio.Example/Live.PLS?x=1\"><img src=\"play.gif\"></a>";
    // In this layout the name is in cell 2, the listeners in 3 and the link in 9. The one-cell
    // spacer is no station, and the last row holds the page links.
    ranking_page page =
        read_ranking_page(ranking_html(false, {{L"spacer"},
                                               station_row(2, L" 첫 방송 ", L" 1,234명 ", 9, link),
                                               station_row(2, L"둘째", L"명12", 9, L"<a href='ftp://x/a.pls'>ftp</a>"),
                                               station_row(2, L"셋째", L"56", 9, L"", 9),
                                               {L"[1] [2] … [12]", L"x"}}),
                          false);
    // The address loses its query but keeps its case, and the name is trimmed. " 1,234명 " reads as
    // 1234, while "명12" gives 0 because it does not begin with a digit. An ftp link or a missing
    // link cell leaves the address empty but keeps the station. The page count 12 comes from the
    // last bracketed number.
    EXPECT_EQ(page,
              (ranking_page{
                  {{L"HTTP://Radio.Example/Live.PLS", L"첫 방송", 1234}, {L"", L"둘째", 0}, {L"", L"셋째", 56}}, 12}));

    // Here the name is in cell 1 and the link in 7, and the address is plain cell text, not an
    // anchor. The last row "다음" has text but no bracketed number, which counts as one page.
    page = read_ranking_page(
        ranking_html(true, {station_row(1, L"찾은 방송", L"7명", 7, L"http://s.example/a.pls", 8), {L"다음"}}), true);
    EXPECT_EQ(page, (ranking_page{{{L"http://s.example/a.pls", L"찾은 방송", 7}}, 1}));
    EXPECT_EQ(read_ranking_page(ranking_html(false, {station_row(2, L"a", L"1", 9, L"")}), true), ranking_page{})
        << "the search layout has another header";

    struct row {
        std::wstring links;
        int pages;
    };
    // A number too large for an int is held at max_ranking_pages instead of overflowing. Brackets
    // around a negative number or a letter give 0, and so does a blank row. "] [" has no closed
    // pair and counts as one page, like plain text.
    for (auto [links, pages] :
         {row{L"[99999999999]", max_ranking_pages}, row{L"[-3]", 0}, row{L"[x]", 0}, row{L"] [", 1}, row{L" ", 0}})
        EXPECT_EQ(read_ranking_page(ranking_html(false, {{links}}), false).page_count, pages) << to_utf8(links);
}

TEST(ranking_directory, asks_for_the_ranking_the_genre_or_the_search_page) {
    run program;
    directory_server site(ranking_html(false, {station_row(2, L"방송", L"3", 9, L"http://r.example/x.pls")}));
    set_address(L"ranking_site", site.server.url(L"").substr(0, site.server.url(L"").size()));
    ranking_page page;
    ASSERT_TRUE(fetch_ranking_page(ranking_page_address(L"", L"", 0), false, page, go_on));
    EXPECT_EQ(page.entries.size(), 1u);
    fetch_ranking_page(ranking_page_address(L"", ranking_genres[6].code, 2), false, page, go_on);
    fetch_ranking_page(ranking_page_address(L"한 방송&page=9", L"BLKR", 0), true, page, go_on);
    // Pages are counted from 0 in the code and from 1 in the address, so 2 becomes page=3. A
    // search takes precedence over the genre, so "BLKR" is missing from the last request. Its
    // words are encoded from the Korean code page, not UTF-8: "한" is %C7%D1. The encoded "&" and
    // "=" keep "page=9" inside the keyword.
    EXPECT_EQ(site.take_requests(),
              (std::vector<std::string>{
                  "GET /rank/index?page=1",
                  "GET /rank/genre?code=BLKR&page=3",
                  "GET /rank/search?keyname=cname&keyword=%C7%D1%20%B9%E6%BC%DB%26page%3D9&page=1",
              }));
}

TEST(radio_directories, give_up_on_servers_that_fail_stall_or_send_too_much) {
    run program;
    std::atomic<bool> stop = false;
    kit::server failing([](kit::connection& client) {
        std::string request = client.read_request();
        // The body would parse as an empty directory, so the status alone has to make this fetch
        // fail.
        if (request.starts_with("GET /missing"))
            client.send(kit::http_response("<directory/>", {}, "404 Not Found"));
        else if (request.starts_with("GET /garbage"))
            client.send(kit::http_response(std::string("\x00\xFF<entry><<<", 11)));
        else if (request.starts_with("GET /huge"))
            client.send(kit::http_response(std::string(40 << 20, ' ')));
        else if (request.starts_with("GET /endless"))
            client.send("HTTP/1.0 200 OK\r\n\r\n") && [&] {
                // Sends blocks of 1 MiB without ever announcing a length. The loop ends when
                // sending fails, so the fetch itself has to stop reading and hang up.
                while (client.send(std::string(1 << 20, ' ')))
                    ;
                return true;
            }();
        else {
            client.send("HTTP/1.0 200 OK\r\n\r\n<directory>");
            // A small, well-formed piece every 50 ms keeps the connection busy, so waiting for
            // silence would not end this fetch. The stop flag set below does.
            while (client.send("<entry/>"))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Only an answer that came whole and parses counts as reached, even when it lists nothing.
    for (const auto& [path, reached] :
         {std::pair{L"/missing", false}, {L"/garbage", false}, {L"/huge", false}, {L"/endless", false}}) {
        set_address(L"icecast_directory", failing.url(path));
        const std::optional<std::vector<icecast_entry>> entries = fetch_icecast_directory(stop);
        // No value means that the fetch failed, which differs from a directory that was read and
        // lists nothing.
        EXPECT_EQ(entries.has_value(), reached) << to_utf8(path);
        EXPECT_TRUE(entries.value_or(std::vector<icecast_entry>{}).empty()) << to_utf8(path);
    }
    set_address(L"icecast_directory", failing.url(L"/slow"));
    // Runs on another thread so that this one can handle messages for 300 ms and then raise the
    // flag in the middle of the answer.
    auto fetch = std::async(std::launch::async, [&] { return fetch_icecast_directory(stop); });
    kit::pump_for(300);
    stop = true;
    // If the wait runs out, the test still does not leave at once: the destructor of a future from
    // std::async waits for its task.
    ASSERT_EQ(fetch.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(fetch.get());

    // Nothing is expected to listen on a free port, so this covers a refused connection.
    set_address(L"icecast_directory", L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/yp.xml");
    // Must be lowered again, or the next fetch could fail because of the flag and not because of
    // the connection.
    stop = false;
    EXPECT_FALSE(fetch_icecast_directory(stop));
}

// One server can stand in for all the directories, since it gives the same body whatever path is
// asked for.
void point_directories_at(directory_server& server) {
    set_address(L"icecast_directory", server.server.url(L"/yp.xml"));
    set_address(L"shoutcast_directory", server.server.url(L"/sbin/newxml.phtml"));
    set_address(L"ranking_site", server.server.url(L""));
}

// Each directory, against an answer of status 200 that is no directory, and one that lists nothing: the first is a
// failed fetch, the second a directory without stations.
TEST(radio_directories, fail_on_an_answer_that_does_not_parse_and_find_nothing_in_an_empty_one) {
    run program;
    struct directory {
        const char* name;
        std::string empty;
        std::function<std::optional<std::size_t>()> fetch;
    };
    // Brings the fetches to a common form: no value for a failure, otherwise the number of
    // entries, so that 0 and failure stay apart.
    const auto count = [](const auto& listed) { return listed ? std::optional(listed->size()) : std::nullopt; };
    const directory directories[] = {
        {"icecast", "<?xml version='1.0'?><directory></directory>",
         [&] { return count(fetch_icecast_directory(go_on)); }},
        {"shoutcast", "<stationlist><tunein base='/sbin/tunein-station.pls'/></stationlist>",
         [&] { return count(fetch_shoutcast_stations(L"", L"", go_on)); }},
        {"ranking", ranking_html(false, {}),
         [] {
             ranking_page page;
             // This fetch reports success through its return value and fills `page`, so its result
             // is turned into the same optional count.
             return fetch_ranking_page(ranking_page_address(L"", L"", 0), false, page, go_on)
                        ? std::optional(page.entries.size())
                        : std::nullopt;
         }},
    };
    // A binary start with broken markup, a plain sentence, and 3000 bytes that are not ASCII: all
    // arrive with status 200, so the content has to give them away.
    const std::string junk[] = {std::string("\x00\xFF<entry><<<", 11), "This directory is resting now.\r\n",
                                std::string(3000, '\xAB')};
    for (const directory& each : directories) {
        for (const std::string& body : junk) {
            // A new server for each body, so the addresses must be set again before each fetch.
            directory_server server(body);
            point_directories_at(server);
            EXPECT_EQ(each.fetch(), std::nullopt) << each.name << ": " << body.substr(0, 20);
        }
        directory_server server(each.empty);
        point_directories_at(server);
        // The empty ranking page still has its header table, which is what tells it from junk.
        EXPECT_EQ(each.fetch(), std::optional<std::size_t>(0)) << each.name;
    }
}

} // namespace

TEST(radio_directories, read_their_servers_with_defaults_and_write_only_the_ranking_site) {
    run program;
    EXPECT_EQ(icecast_directory_address(), L"http://dir.xiph.org/yp.xml");
    EXPECT_EQ(shoutcast_directory_address(), L"http://yp.shoutcast.com/sbin/newxml.phtml");
    EXPECT_EQ(shoutcast_tunein_address(), L"http://yp.shoutcast.com");
    // Unlike the others, the ranking site has no default address.
    EXPECT_EQ(ranking_site_address(), L"");
    set_ranking_site_address(L"http://순위.example");
    // Reading the defaults above must not store them; the file holds just the key that was set.
    EXPECT_EQ(kit::settings_keys("vumo_library.dll"), std::vector<std::string>{"ranking_site"});

    kit::store_settings(L"vumo_library.dll", L"icecast_directory=http://a.example/yp.xml\n"
                                             L"shoutcast_tunein=http://b.example\nranking_site=http://c.example");
    const std::string before = kit::settings_file();
    // Writing back the value just read must leave the text of the settings file exactly as it was,
    // including the two keys that are never written here.
    set_ranking_site_address(ranking_site_address());
    EXPECT_EQ(kit::settings_file(), before);
    EXPECT_EQ(icecast_directory_address(), L"http://a.example/yp.xml");
    EXPECT_EQ(shoutcast_tunein_address(), L"http://b.example");
}
