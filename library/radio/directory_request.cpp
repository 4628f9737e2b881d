#include "library/radio/directory_request.h"

#include "common/core/config_section.h"
#include "common/core/handles.h"
#include "common/core/paths.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"

#include <wininet.h>

#include <algorithm>

namespace {

constexpr char agent[] = "Internet Explorer";
constexpr DWORD connect_timeout_ms = 2000;
constexpr DWORD receive_timeout_ms = 5000;
// Far above any real directory, and below what would trouble the program.
constexpr std::size_t answer_limit = 32 << 20;
constexpr DWORD chunk_size = 16 << 10;

struct internet_closer {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using unique_internet = handle_owner<HINTERNET, internet_closer>;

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

DWORD status_of(HINTERNET request) {
    DWORD status = 0, size = sizeof status;
    HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    return status;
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
    if (stop || address.empty())
        return std::nullopt;
    const unique_internet session(InternetOpenA(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return std::nullopt;
    DWORD timeout = connect_timeout_ms;
    InternetSetOptionA(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    timeout = receive_timeout_ms;
    InternetSetOptionA(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    const unique_internet request(InternetOpenUrlW(session.get(), address.c_str(), nullptr, 0,
                                                   INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0));
    if (!request || status_of(request.get()) >= HTTP_STATUS_AMBIGUOUS)
        return std::nullopt;
    std::string body;
    char chunk[chunk_size];
    // A read waits until its buffer is full, so it asks only for what has arrived.
    for (DWORD available = 0, count = 0;
         !stop && InternetQueryDataAvailable(request.get(), &available, 0, 0) &&
         InternetReadFile(request.get(), chunk, std::min(std::max(available, DWORD{1}), chunk_size), &count);) {
        if (count == 0)
            return body;
        if (count > answer_limit - body.size())
            return std::nullopt;
        body.append(chunk, count);
    }
    return std::nullopt;
}

bool is_station_address(std::wstring_view address) {
    std::size_t host = address.find(L"://");
    return is_network_address(address) && host != address.npos && host + 3 < address.size() &&
           address[host + 3] != L'/' && std::ranges::none_of(address, [](wchar_t c) { return c <= L' '; });
}
