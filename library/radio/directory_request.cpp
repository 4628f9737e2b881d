/*
 * Reads the directory servers from the settings and downloads one answer under fixed limits of
 * size and time. The address getters go through the settings table on each call and keep nothing
 * between calls. A fetch leaves behind, per thread, whether silence ended it; that result stands
 * until the same thread fetches again.
 */
#include "library/radio/directory_request.h"

#include "common/core/config_section.h"
#include "common/core/download.h"
#include "common/core/paths.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"

#include <algorithm>

namespace {

// Far above any real directory, and below what would trouble the program.
constexpr std::size_t answer_limit = 32 << 20;
// A server that stalls is given up sooner, after a few seconds without data.
constexpr std::chrono::minutes answer_patience(5);
constexpr std::chrono::seconds answer_silence(10);

thread_local bool fell_silent = false;

config_section settings() {
    return config_section(L"vumo_library.dll");
}

struct directory_servers {
    std::wstring icecast;
    std::wstring shoutcast;
    std::wstring tunein;
    std::wstring ranking;
};

using server_row = setting_row<directory_servers>;
using D = directory_servers;

// A constant of its own because set_ranking_site_address saves by this row alone, while servers()
// loads it with the rest.
constexpr server_row ranking_row = server_row::at<&D::ranking>(L"ranking_site");
constexpr server_row server_rows[] = {
    server_row::at<&D::icecast>(L"icecast_directory", L"http://dir.xiph.org/yp.xml"),
    server_row::at<&D::shoutcast>(L"shoutcast_directory", L"http://yp.shoutcast.com/sbin/newxml.phtml"),
    server_row::at<&D::tunein>(L"shoutcast_tunein", L"http://yp.shoutcast.com"),
    ranking_row,
};

directory_servers servers() {
    directory_servers stored;
    load_settings(settings(), server_rows, stored);
    return stored;
}

} // namespace

std::wstring icecast_directory_address() {
    return servers().icecast;
}

std::wstring shoutcast_directory_address() {
    return servers().shoutcast;
}

std::wstring shoutcast_tunein_address() {
    return servers().tunein;
}

std::wstring ranking_site_address() {
    return servers().ranking;
}

// The other servers are only read: they stay out of the file until someone puts them there.
void set_ranking_site_address(const std::wstring& address) {
    save_setting(settings(), ranking_row, directory_servers{.ranking = address});
}

std::optional<std::string> fetch_directory_answer(const std::wstring& address, const std::atomic<bool>& stop) {
    // Cleared before the stop check, so that a fetch that never starts does not leave an earlier
    // fetch's result standing.
    fell_silent = false;
    if (stop)
        return std::nullopt;
    return download({.url = address,
                     .size_limit = answer_limit,
                     .patience = answer_patience,
                     .stop = &stop,
                     .silence = answer_silence,
                     .given_up_for_silence = &fell_silent});
}

bool last_directory_fetch_fell_silent() {
    return fell_silent;
}

bool is_station_address(std::wstring_view address) {
    std::size_t host = address.find(L"://");
    return is_network_address(address) && host != address.npos && host + 3 < address.size() &&
           address[host + 3] != L'/' && std::ranges::none_of(address, [](wchar_t c) { return c <= L' '; });
}
