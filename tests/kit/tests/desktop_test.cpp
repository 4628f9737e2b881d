/*
 * Checks that the kit's mouse, keyboard, screenshots and dialog handling work on real windows. The
 * tests make a plain system control, activate it so that it gets the input, act on it through the
 * kit and then ask the control itself what arrived. Input arrives some time after it is sent, so
 * the answers are polled with kit::wait_until rather than read once.
 */
#include "common/core/handles.h"
#include "common/core/text.h"
#include "tests/kit/desktop.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

unique_window window_of(const wchar_t* window_class, DWORD style) {
    return unique_window(
        CreateWindowW(window_class, L"", style | WS_VISIBLE, 200, 200, 300, 100, nullptr, nullptr, nullptr, nullptr));
}

std::wstring text_of(HWND edit) {
    // Longer text is cut to 63 characters; the longest one typed below has 36 UTF-16 units.
    wchar_t text[64];
    GetWindowTextW(edit, text, std::size(text));
    return text;
}

} // namespace

TEST(kit_desktop, a_real_click_arrives_and_shows_in_a_screenshot) {
    auto box = window_of(L"BUTTON", WS_POPUP | BS_AUTOCHECKBOX);
    SetWindowTextW(box.get(), L"반복 재생");
    kit::activate(box.get());
    auto before = kit::screenshot(L"kit_unchecked", box.get());

    kit::click(kit::centre_of(box.get()));

    ASSERT_TRUE(kit::wait_until([&] { return SendMessageW(box.get(), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    auto after = kit::screenshot(L"kit_checked", box.get());
    EXPECT_EQ(after.width, 300);
    // A point near the right edge, clear of the check mark and the label, shows the plain
    // background.
    EXPECT_EQ(after.at(290, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(after, before);
}

// Tests on other desks run in other Wine systems, where a process may have the same number as this one.
TEST(kit_desktop, screenshots_of_one_name_taken_at_once_by_processes_of_one_number_each_read_their_own) {
    auto box = window_of(L"STATIC", WS_POPUP);
    std::atomic<int> failures = 0;
    const auto take_several = [&] {
        for (int round = 0; round < 16; ++round) {
            try {
                failures += kit::screenshot(L"kit_shared_name", box.get()).width != 300;
            } catch (const std::exception& failure) {
                // Counted here because an exception that left the second thread would end the
                // whole program.
                ++failures;
                std::printf("%s\n", failure.what());
            }
        }
    };
    std::jthread other(take_several);
    take_several();
    other.join();
    EXPECT_EQ(failures, 0);
}

TEST(kit_desktop, real_keys_and_a_drag_arrive) {
    auto edit = window_of(L"EDIT", WS_OVERLAPPEDWINDOW);
    kit::activate(edit.get());

    kit::type_text("Hello!");
    kit::press_key("BackSpace");
    EXPECT_TRUE(kit::wait_until([&] { return text_of(edit.get()) == L"Hello"; }));

    // Dragging from beyond the text back to its start selects the five letters of "Hello", which
    // EM_GETSEL packs as start 0 and end 5.
    kit::drag(kit::point_in(edit.get(), 200, 8), kit::point_in(edit.get(), 0, 8));
    EXPECT_TRUE(kit::wait_until([&] { return SendMessageW(edit.get(), EM_GETSEL, 0, 0) == MAKELONG(0, 5); }));
}

// A path where the checkout lies in a folder of Hangul, typed as a user types it into a file dialog.
TEST(kit_desktop, text_beyond_ascii_arrives_whole_and_in_order_with_the_keys) {
    // Without ES_AUTOHSCROLL the control would refuse characters past its visible width.
    auto edit = window_of(L"EDIT", WS_OVERLAPPEDWINDOW | ES_AUTOHSCROLL);
    kit::activate(edit.get());
    const std::wstring path = L"Z:\\tmp\\새 폴더\\한글 이름의 긴 폴더\\노래 제목 🎵.wav";
    for (int round = 0; round < 5; ++round) {
        SetWindowTextW(edit.get(), L"");
        // The BackSpace must remove just the "!": if it overtook the text, the "!" would stay.
        kit::type_text(to_utf8(path) + "!");
        kit::press_key("BackSpace");
        EXPECT_TRUE(kit::wait_until([&] { return text_of(edit.get()) == path; })) << to_utf8(text_of(edit.get()));
    }
}

TEST(kit_desktop, a_modal_dialog_is_answered_meanwhile) {
    int answer = 0;

    // MessageBoxW returns only once it is answered, so the second function has to find and click
    // the dialog while the first still waits.
    kit::meanwhile([&] { answer = MessageBoxW(nullptr, L"계속할까요?", L"질문", MB_YESNO); },
                   [] {
                       HWND question = kit::wait_for_window(L"질문");
                       kit::activate(question);
                       kit::click(kit::centre_of(GetDlgItem(question, IDNO)));
                   });

    EXPECT_EQ(answer, IDNO);
}
