// A hand-edited settings file holds values that no control of the player could set. Each reads as its row's default
// or within its range, and the player writes back what it used, not what it found.
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"
#include "tests/kit/screenshot.h"

#include <gtest/gtest.h>

namespace {

struct hostile_value {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* stored;
    const wchar_t* written;
};

constexpr const wchar_t* playback = L"vumo_playback.dll";

// The defaults are those that the Parts' tables give; the ranges those of the options pages' sliders and lists.
constexpr hostile_value hostile_values[] = {
    {playback, L"fade_length", L"-5000", L"1000"},
    {playback, L"seek_fade_length", L"-200", L"200"},
    {playback, L"auto_cross_length", L"-2147483648", L"-2000"},
    {playback, L"force_cross_length", L"99999", L"-1000"},
    {playback, L"visual_length", L"0", L"100"},
    {playback, L"remove_silence_rms", L"100000", L"100"},
    {playback, L"remove_silence_length", L"-1", L"5000"},
    {playback, L"remove_silence_db", L"nan", L"-40.000000"},
    {playback, L"decoder_resolution", L"9", L"0"},
    {playback, L"decoder_dither", L"-1", L"0"},
    {playback, L"playback_priority", L"4", L"1"},
    {playback, L"output", L"NoSuchOutput", L"DirectSound"},
    {playback, L"replaygain_preamp", L"100000", L"500"},
    {L"vumo_dsp_equalizer.dll", L"bands", L"1000,-1000,3,-25,25,26,-13,0,0,0,0", L"0,0,3,-25,25,0,-13,0,0,0,0,"},
    {L"app", L"skin", L"없는 스킨", L"기본"},
};

} // namespace

TEST(hand_edited_settings, read_within_their_ranges_and_are_written_back_so) {
    for (const hostile_value& value : hostile_values)
        config_section(value.section).write(value.key, value.stored);
    config_section(L"app").write(L"playlist", L"on,99999,99999,99999,99999");

    const kit::process player(L"vumo_player.exe");
    const HWND main = kit::wait_for_window(L"VuMoMainWindow");
    const HWND list = kit::wait_for_window(L"재생 목록");
    RECT frame, screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowRect(list, &frame);
    kit::screenshot(L"hand_edited_settings");
    EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= screen.right && frame.bottom <= screen.bottom &&
                (frame.right - frame.left) * 2 < screen.right)
        << "the playlist window stands at " << frame.left << ',' << frame.top << ',' << frame.right << ','
        << frame.bottom;
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(player.wait(), 0u);

    for (const hostile_value& value : hostile_values)
        EXPECT_EQ(config_section(value.section).read(value.key), value.written)
            << to_utf8(value.key) << '=' << to_utf8(value.stored);

    // A size larger than the screens at a place on them: the window takes its first size there.
    config_section(L"app").write(L"playlist", L"on,200,150,99999,99999");
    const kit::process again(L"vumo_player.exe");
    const HWND main_again = kit::wait_for_window(L"VuMoMainWindow");
    const HWND list_again = kit::wait_for_window(L"재생 목록");
    GetWindowRect(list_again, &frame);
    kit::screenshot(L"hand_edited_settings_kept_place");
    EXPECT_EQ(frame.left, 200);
    EXPECT_EQ(frame.top, 150);
    EXPECT_LT((frame.right - frame.left) * 2, screen.right) << "the width is its first";
    PostMessageW(main_again, WM_CLOSE, 0, 0);
    ASSERT_EQ(again.wait(), 0u);
}
