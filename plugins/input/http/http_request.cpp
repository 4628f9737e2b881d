#include "plugins/input/http/http_request.h"

#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "contracts/stream_failures.h"
#include "shared/network/http_address.h"

#include <utility>

namespace {

constexpr std::chrono::seconds patience(5);
constexpr int max_redirects = 10;
constexpr int status_ok = 200;

std::string request_text(const http_address& address, bool http_1_1, bool wants_metadata) {
    std::string text = "GET " + address.path + (http_1_1 ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n");
    text += "Host: " + address.host_and_port() + "\r\n";
    if (http_1_1)
        text += "Range: bytes=0\r\n";
    text += "Accept: */*\r\n";
    text += wants_metadata ? "Icy-MetaData:1\r\n" : "Icy-MetaData:0\r\n";
    return text + "User-Agent: Vumo Player\r\nConnection: Close\r\n\r\n";
}

} // namespace

http_answer request_stream(tcp_connection& connection, std::string url, bool wants_metadata) {
    bool http_1_1 = true;
    const wchar_t* refusal = stream_failure::no_answer;
    for (int redirects = 0; !stop_signal::is_set();) {
        if (redirects > max_redirects)
            return {.error = stream_failure::too_many_redirects};
        // Only a redirect brings such an address here: the player opens none itself.
        if (is_secure_address(from_utf8(url)))
            return {.error = stream_failure::secure_address};
        auto address = http_address::parse(url);
        if (!address)
            return {.error = stream_failure::bad_address};
        if (address->host.starts_with('['))
            return {.error = stream_failure::ipv6_address};
        if (!connection.connect(address->host, address->port, patience))
            return {.error =
                        connection.found_address() ? stream_failure::cannot_connect : stream_failure::unknown_host};
        if (!connection.send(request_text(*address, http_1_1, wants_metadata), patience))
            return {.error = stream_failure::cannot_send};

        auto head = http_head::receive(connection, patience);
        if (head && head->status().value_or(status_ok) == status_ok)
            return {.head = head, .url = url};
        if (auto target = head ? head->redirect_target() : std::nullopt) {
            url = *target;
            ++redirects;
            continue;
        }
        // A server that answered the first request at all has refused the second too.
        if (head)
            refusal = stream_failure::refused;
        if (!std::exchange(http_1_1, false))
            return {.error = refusal};
    }
    return {};
}
