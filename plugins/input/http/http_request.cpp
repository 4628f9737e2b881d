#include "plugins/input/http/http_request.h"

#include "common/core/stop_signal.h"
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
    for (int redirects = 0; redirects <= max_redirects && !stop_signal::is_set();) {
        auto address = http_address::parse(url);
        if (!address)
            return {.error = L"주소형식이 잘못되었습니다"};
        if (!connection.connect(address->host, address->port, patience))
            return {.error = L"접속할 수 없습니다"};
        if (!connection.send(request_text(*address, http_1_1, wants_metadata), patience))
            return {.error = L"서버에 데이터를 보낼수 없습니다"};

        auto head = http_head::receive(connection, patience);
        if (head && head->status().value_or(status_ok) == status_ok)
            return {.head = head, .url = url};
        if (auto target = head ? head->redirect_target() : std::nullopt) {
            url = *target;
            ++redirects;
        } else if (!std::exchange(http_1_1, false)) {
            break;
        }
    }
    return {};
}
