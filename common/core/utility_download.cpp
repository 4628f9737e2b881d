#include "common/core/utility.h"

#include <wininet.h>

#include <optional>

#include "common/core/handles.h"
#include "common/core/text.h"

namespace {

constexpr char agent[] = "Internet Explorer";
constexpr DWORD connect_timeout_ms = 2000;
constexpr DWORD chunk_size = 16 << 10;

struct internet_closer {
    void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using unique_internet = handle_owner<HINTERNET, internet_closer>;

// Nothing when the header is missing, or the protocol is not HTTP.
std::optional<DWORD> header_number(HINTERNET request, DWORD header) {
    DWORD number = 0;
    DWORD size = sizeof number;
    if (!HttpQueryInfoA(request, header | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr))
        return std::nullopt;
    return number;
}

std::optional<std::string> read_body(HINTERNET request, std::size_t size_limit) {
    const std::size_t announced = header_number(request, HTTP_QUERY_CONTENT_LENGTH).value_or(0);
    if (announced > size_limit)
        return std::nullopt;
    std::string body;
    char chunk[chunk_size];
    for (DWORD count; InternetReadFile(request, chunk, chunk_size, &count) && count <= size_limit - body.size();) {
        if (count == 0)
            return body.size() < announced ? std::nullopt : std::optional(std::move(body));
        body.append(chunk, count);
    }
    return std::nullopt;
}

} // namespace

bool utility::open_url(const wchar_t* url, const wchar_t* headers, std::string& data, std::size_t size_limit) {
    data.clear();
    const unique_internet session(InternetOpenA(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return false;
    DWORD timeout = connect_timeout_ms;
    InternetSetOptionA(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);

    const std::string extra = to_ansi(or_empty(headers));
    const unique_internet request(InternetOpenUrlA(
        session.get(), to_ansi(url).c_str(), extra.empty() ? nullptr : extra.c_str(), static_cast<DWORD>(extra.size()),
        INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0));
    if (!request || header_number(request.get(), HTTP_QUERY_STATUS_CODE) >= DWORD{HTTP_STATUS_AMBIGUOUS})
        return false;
    std::optional<std::string> body = read_body(request.get(), size_limit);
    if (body)
        data = std::move(*body);
    return body.has_value();
}
