#include <gmock/gmock.h>

#include "common/core/utility.h"
#include "tests/common/core/captured_child.h"
#include "tests/kit/wait.h"

using testing::ElementsAre;
using namespace std::literals;

namespace {

unique_window create_window(const wchar_t* window_class, DWORD style = 0) {
    return unique_window(
        CreateWindowW(window_class, L"", WS_POPUP | style, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr));
}

std::wstring caption_of(HWND window) {
    wchar_t text[64]{};
    GetWindowTextW(window, text, std::size(text));
    return text;
}

} // namespace

TEST(utility, message_pump_dispatches_and_leaves_the_quit_message) {
    const unique_window window = create_window(L"STATIC");
    PostMessageW(window.get(), WM_CLOSE, 0, 0);
    PostQuitMessage(3);
    utility::message_pump();
    utility::clear_message_queue(2, nullptr, WM_LBUTTONUP);

    EXPECT_FALSE(IsWindow(window.get()));
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

TEST(utility, clear_message_queue_drops_one_kind_of_message) {
    const unique_window edit = create_window(L"EDIT");
    PostMessageW(edit.get(), WM_CLOSE, 0, 0);
    PostMessageW(edit.get(), WM_CHAR, L'a', 0);
    utility::clear_message_queue(1, edit.get(), WM_CLOSE);
    utility::message_pump();
    EXPECT_EQ(caption_of(edit.get()), L"a");
}

TEST(utility, recent_list_moves_the_text_to_the_top) {
    const unique_window combo = create_window(L"COMBOBOX", CBS_DROPDOWN);
    for (const wchar_t* text : {L"Rock", L"Pop", L"music", L" Music ", L" \t"})
        utility::recent_list(combo.get(), text, 2);

    std::vector<std::wstring> entries;
    wchar_t entry[64];
    while (SendMessageW(combo.get(), CB_GETLBTEXT, entries.size(), reinterpret_cast<LPARAM>(entry)) > 0)
        entries.push_back(entry);
    EXPECT_THAT(entries, ElementsAre(L"Music", L"Pop"));
    EXPECT_EQ(caption_of(combo.get()), L"Music");

    // Only the first entry of the same text gives way.
    SendMessageW(combo.get(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"MUSIC"));
    utility::recent_list(combo.get(), L"music", 3);
    entries.clear();
    while (SendMessageW(combo.get(), CB_GETLBTEXT, entries.size(), reinterpret_cast<LPARAM>(entry)) > 0)
        entries.push_back(entry);
    EXPECT_THAT(entries, ElementsAre(L"music", L"Pop", L"MUSIC"));
}

TEST(utility, text_width_follows_the_font_size) {
    int points = 0;
    const wchar_t* face = utility::get_default_logfont(&points)->lfFaceName;
    EXPECT_THAT(points, testing::AllOf(testing::Ge(8), testing::Le(10)));
    const int width = utility::get_text_length(L"재생 목록", face, 12, false);
    EXPECT_GT(width, 40);
    EXPECT_NEAR(utility::get_text_length(L"재생 목록", face, 24, false), 2 * width, 8);
}

TEST(utility, create_drop_files_lays_out_a_wide_list) {
    const std::wstring paths[] = {L"a", L"bc"};
    const std::vector<std::byte> block = utility::create_drop_files(paths);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), block.size()),
              "\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0"
              "a\0\0\0b\0c\0\0\0\0\0"s);
    EXPECT_TRUE(utility::create_drop_files({}).empty());
}

TEST(utility, kill_process_wants_a_whole_name_or_path) {
    captured_child child;
    ASSERT_TRUE(child.start(L"echo"));
    for (const wchar_t* other : {L"child", L"child.exe", L"my_test_child.exe", L"C:\\elsewhere\\test_child.exe"})
        EXPECT_FALSE(utility::kill_process(other));

    EXPECT_TRUE(utility::kill_process(L"TEST_CHILD.exe"));
    EXPECT_EQ(child.finish(kit::patience_ms), STILL_ACTIVE);
}
