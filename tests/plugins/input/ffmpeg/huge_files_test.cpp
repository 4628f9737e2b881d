// The player with very large files that hold little: what a user waits for must not grow with their size.
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/formats/sparse_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

using std::chrono::steady_clock;

constexpr std::int64_t gigabyte = std::int64_t(1) << 30;

double seconds_since(steady_clock::time_point start) {
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

HWND main_window() {
    HWND window = nullptr;
    if (!kit::wait_until([&] { return (window = FindWindowW(L"VuMoMainWindow", nullptr)) != nullptr; }))
        throw std::runtime_error("the main window does not come");
    return window;
}

bool answers(HWND window, UINT timeout_ms) {
    DWORD_PTR result;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeout_ms, &result) != 0;
}

bool ends_within(const kit::process& player, DWORD milliseconds) {
    return WaitForSingleObject(player.handle(), milliseconds) == WAIT_OBJECT_0;
}

// From the moment that the main window of a player started with the files is there, until it first answers.
double seconds_to_answer(const std::vector<std::wstring>& files) {
    auto player = kit::start_player(files, kit::started::launched);
    HWND window = main_window();
    const auto created = steady_clock::now();
    if (!kit::wait_until([&] { return answers(window, 5); }))
        throw std::runtime_error("the main window does not answer");
    const double waited = seconds_since(created);
    // The window answers while the add still reads the file, and then asks whether to give the add up: it is.
    PostMessageW(window, WM_CLOSE, 0, 0);
    const bool ended = kit::wait_until([&] {
        const HWND box = FindWindowW(L"#32770", L"VuMo Player");
        DWORD owner = 0;
        if (box && GetWindowThreadProcessId(box, &owner) && owner == player.id())
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        return WaitForSingleObject(player.handle(), 0) == WAIT_OBJECT_0;
    });
    if (!ended)
        throw std::runtime_error("the player does not end");
    return waited;
}

class huge_files : public testing::Test {
protected:
    // The first start of the program, which takes longer than the others, is not one of those compared.
    huge_files() { seconds_to_answer({}); }

    const std::wstring good = kit::fixtures::named(L"good.mp3", kit::fixtures::mp3(kit::tone(440, 30)));
};

// A start that a busy machine slows down says nothing of the file, so each file's quickest of a few starts counts.
TEST_F(huge_files, of_zeros_leave_the_window_answering_as_soon_as_a_good_file_does) {
    constexpr double most_extra_seconds = 0.2;
    constexpr int starts = 3;
    for (const wchar_t* name : {L"zeros.ac3", L"zeros.dts"}) {
        const std::wstring zeros = zeros_after(name, gigabyte);
        double for_good = 1e9, for_zeros = 1e9;
        for (int start = 0; start < starts; ++start) {
            for_good = std::min(for_good, seconds_to_answer({good}));
            for_zeros = std::min(for_zeros, seconds_to_answer({zeros}));
        }
        EXPECT_LT(for_zeros, for_good + most_extra_seconds) << kit::linux_path(zeros);
    }
}

TEST_F(huge_files, with_a_hole_where_the_audio_should_be_let_the_player_close_within_a_second) {
    const std::wstring flac = kit::fixtures::encoded(L"flac", kit::tone(440, 1));
    const std::wstring hole = zeros_after(L"hole.flac", 4 * gigabyte, flac);
    auto player = kit::start_player({hole});
    HWND window = main_window();
    ASSERT_TRUE(kit::wait_until([&] { return answers(window, 5); }));
    // Time for the session to get well into the file, as a user who waits for a sound would give it.
    kit::pump_for(1000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(ends_within(player, 1000));
}

} // namespace
