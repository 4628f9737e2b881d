#include <gmock/gmock.h>

#include "common/core/utility.h"
#include "tests/kit/server.h"

using testing::HasSubstr;

TEST(open_url, follows_a_redirect_and_returns_every_byte) {
    const std::string body = std::string(50'000, 'x') + '\0' + "end";
    kit::server site([&](kit::connection& client) {
        const std::string request = client.read_request();
        EXPECT_THAT(request, HasSubstr("User-Agent: Internet Explorer\r\n"));
        EXPECT_THAT(request, HasSubstr("X-Extra: 1\r\n"));
        client.send(request.starts_with("GET /old ")
                        ? kit::http_response("", {"Location: /new", "Connection: close"}, "302 Found")
                        : kit::http_response(body));
    });
    std::string data;
    EXPECT_TRUE(utility::open_url(site.url(L"/old").c_str(), L"X-Extra: 1\r\n", data));
    EXPECT_TRUE(data == body);
}

TEST(open_url, only_a_complete_answer_within_the_limit_is_a_success) {
    constexpr std::size_t limit = 10;
    const std::string unmeasured = "HTTP/1.0 200 OK\r\n\r\n";
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {kit::http_response(""), ""},
        {unmeasured + "0123456789", "0123456789"},
        {unmeasured + "0123456789a", std::nullopt},
        {kit::http_response("0123456789a"), std::nullopt},
        {kit::http_response("sorry", {}, "404 Not Found"), std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut", std::nullopt},
    };
    for (const auto& [answer, expected] : cases) {
        kit::server site([&answer = answer](kit::connection& client) {
            client.read_request();
            client.send(answer);
        });
        std::string data = "stale";
        EXPECT_EQ(utility::open_url(site.url().c_str(), nullptr, data, limit), expected.has_value()) << answer;
        EXPECT_EQ(data, expected.value_or("")) << answer;
    }

    std::string data;
    EXPECT_FALSE(utility::open_url((L"http://127.0.0.1:" + std::to_wstring(kit::free_port())).c_str(), nullptr, data));
}
