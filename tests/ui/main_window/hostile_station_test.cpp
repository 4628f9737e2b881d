// The real program against a station that sends a metadata block after every byte of its audio.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "contracts/skin_ids.h"
#include "tests/kit/process.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/http/icy_block.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int bytes_per_second = 320'000 / 8;

double seconds_since(DWORD start) {
    return (GetTickCount() - start) / 1000.0;
}

// The number that a title of the changing part starts with, or -1.
long long number_in(const std::wstring& caption) {
    return !caption.empty() && iswdigit(caption.front()) ? std::wcstoll(caption.c_str(), nullptr, 10) : -1;
}

} // namespace

// Each block of the first seconds names its own byte; "Last" stands in every block after them.
TEST(main_window, keeps_answering_a_station_with_a_title_after_every_byte_and_shows_the_title_heard) {
    const std::string audio = kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(30), {"-b:a", "320k"}));
    constexpr int changing_seconds = 6;
    const std::size_t changing = changing_seconds * bytes_per_second;
    kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string piece = "ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\nicy-metaint:1\r\n\r\n";
        for (std::size_t at = 0; at < audio.size(); ++at) {
            piece += audio[at] + icy_block("StreamTitle='" + (at < changing ? std::to_string(at) : "Last") + "';");
            if (piece.size() >= 65536 && !client.send(std::exchange(piece, {})))
                return;
        }
        client.send(piece);
        client.read_to_end();
    });
    kit::process program = kit::start_player({station.url()});
    const HWND main = kit::wait_for_window(main_class);

    const DWORD start = GetTickCount();
    double slowest_answer = 0;
    long long last_number = -1;
    std::wstring caption;
    while (caption.find(L"Last ( Radio )") == caption.npos) {
        ASSERT_LT(seconds_since(start), changing_seconds + 20) << "shows " << to_utf8(caption);
        const DWORD asked = GetTickCount();
        DWORD_PTR result;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result))
            << "no answer after " << seconds_since(start) << " s, showing " << to_utf8(caption);
        slowest_answer = std::max(slowest_answer, seconds_since(asked));
        caption = kit::title_of(main);
        if (const long long number = number_in(caption); number >= 0) {
            EXPECT_GE(number, last_number) << "titles come in the order of their audio";
            last_number = number;
        }
        Sleep(100);
    }
    std::printf("measured: the last title came after %.1f s, in which the window answered within %.3f s\n",
                seconds_since(start), slowest_answer);
    EXPECT_GT(last_number, static_cast<long long>(changing - bytes_per_second)) << "the last title came in time";

    const DWORD stopping = GetTickCount();
    SendMessageW(main, WM_COMMAND, main_control::stop, 0);
    EXPECT_TRUE(wait_for_title(main, L"VuMo Player"));
    const double stop_seconds = seconds_since(stopping);
    const DWORD closing = GetTickCount();
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);
    const double exit_seconds = seconds_since(closing);
    std::printf("measured: the stop took %.3f s and the exit %.3f s\n", stop_seconds, exit_seconds);
    EXPECT_LT(stop_seconds, 0.5);
    EXPECT_LT(exit_seconds, 2);
}
