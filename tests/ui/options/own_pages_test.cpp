// The General, File Types and Display pages.
#include "common/core/text.h"
#include "contracts/default_title_format.h"
#include "contracts/media_key_poller.h"
#include "contracts/tray_service.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/ui/options/options_support.h"

#include <cstdio>
#include <thread>

using testing::HasSubstr;

namespace {

constexpr const wchar_t* our_type = L"DiVuRariva.Audio";

// Nothing when the key is missing.
std::optional<std::wstring> class_default(const std::wstring& key) {
    // RegQueryValueW counts the size in bytes, 1024 here. A value that does not fit makes the call
    // fail and gives nothing too.
    wchar_t value[512] = {};
    LONG size = sizeof value;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void set_class_default(const wchar_t* key, const wchar_t* value) {
    // This call creates a missing key and ignores its last argument, so zero does for any text.
    RegSetValueW(HKEY_CLASSES_ROOT, key, REG_SZ, value, 0);
}

int row_holding(HWND list, std::wstring_view part) {
    const texts cells = column_of(list, 0);
    // Gives the number of rows, one past the last, when no cell holds the part.
    return std::ranges::find_if(cells, [&](auto& cell) { return contains_ignoring_case(cell, part); }) - cells.begin();
}

std::wstring history(int index) {
    // Index 0 is the format saved last.
    return app_section().read(format_wide(L"title_format%d", index).c_str());
}

} // namespace

TEST(general_page, switches_the_services_and_resets_them) {
    const open_options options;
    const HWND page = options.show(L"일반 설정");
    const auto tray = first_component<tray_service>();
    const auto media_keys = first_component<media_key_poller>();
    press(page, IDC_IN_TRAY);
    press(page, IDC_SHELL_APPENDS);
    // CheckDlgButton sets the box without a click, so the page gets no notification and the change
    // takes effect with the save.
    CheckDlgButton(page, IDC_MEDIA_KEYS, BST_UNCHECKED);
    options.save();
    EXPECT_TRUE(tray->is_shown());
    EXPECT_FALSE(media_keys->is_enabled());
    EXPECT_EQ(app_section().read(L"shell"), L"1");

    options.reset();
    // The reset switches the running services itself; no save follows it.
    EXPECT_FALSE(tray->is_shown());
    EXPECT_TRUE(media_keys->is_enabled());
    EXPECT_EQ(app_section().read(L"shell"), L"0");
}

TEST(file_types_page, takes_ticked_types_and_gives_them_back) {
    set_class_default(L".m3u", L"Other.List");
    // Only one of the two types in the m3u/m3u8 row is ours, and that is enough for the row to be
    // ticked. Both keys are written before the dialog opens, so that the page finds them when it
    // is shown.
    set_class_default(L".m3u8", our_type);
    const open_options options;
    const HWND page = options.show(L"파일 연결"), list = GetDlgItem(page, IDC_PAGE_LIST);
    EXPECT_TRUE(ListView_GetCheckState(list, row_holding(list, L"m3u/m3u8")));
    EXPECT_FALSE(ListView_GetCheckState(list, row_holding(list, L"mp3")));

    press(page, IDC_FOLDER_VERBS);
    options.save();
    EXPECT_EQ(class_default(L".m3u"), our_type);
    EXPECT_NE(class_default(L".mp3"), our_type);
    EXPECT_TRUE(class_default(L"Directory\\Shell\\DiVuRariva.Play"));

    press(page, IDC_TICK_ALL);
    // Ticking changes only the page; the registry follows with the save.
    EXPECT_NE(class_default(L".mp3"), our_type);
    options.save();
    EXPECT_EQ(class_default(L".mp3"), our_type);

    options.reset();
    // The reset restores the owner that .m3u had before the save took it, and removes the class
    // key itself.
    EXPECT_EQ(class_default(L".m3u"), L"Other.List");
    EXPECT_FALSE(class_default(our_type));
    EXPECT_FALSE(class_default(L"Directory\\Shell\\DiVuRariva.Play"));
}

TEST(display_page, a_new_format_renames_the_entries_of_every_playlist) {
    const open_options options;
    list_info track{.path = L"C:\\a.mp3", .artist = L"가수", .title = L"노래", .album = L"앨범"};
    list_info bare{.path = L"C:\\bare.mp3"};
    // Two lists of the main player and one of the other player, so a change that reached only one
    // list or one player would fail.
    playlist* const lists[] = {&options.program.list(), options.program.player().add_playlist(L"둘", false),
                               core::get_player(false)->add_playlist(L"미니", true)};
    for (playlist* list : lists)
        list->add_entries({&bare, &track});

    const HWND page = options.show(L"재생 목록창");
    set_text(page, IDC_TITLE_FORMAT, L"%album%");
    press(page, IDC_ROW_NUMBERS);
    options.save();
    for (playlist* list : lists) {
        // The bare entry has no album to show, so the file's name without its extension stands in.
        EXPECT_EQ(list->entry_at(0)->display, L"bare");
        EXPECT_EQ(list->entry_at(1)->display, L"앨범");
    }
    EXPECT_THAT(options.program.row_text(1), HasSubstr(L"앨범"));
    EXPECT_EQ(app_section().read(L"playlist_display"), L"1");

    press(page, IDC_TITLE_DEFAULT);
    EXPECT_EQ(text_of(page, IDC_TITLE_FORMAT), default_title_format);
    // The button fills only the edit box; the entries keep their names until the reset below.
    EXPECT_EQ(lists[0]->entry_at(1)->display, L"앨범");
    options.reset();
    EXPECT_EQ(lists[2]->entry_at(1)->display, L"가수 - 노래");
    EXPECT_EQ(app_section().read(L"playlist_display"), L"0");
    EXPECT_THAT(message_shown_by([&] { press(page, IDC_TITLE_HELP); }, IDOK, L"제목 표시 방법"),
                HasSubstr(L"fname(x)"));
}

// The lists show icons for the text "0" alone, and a page saved unchanged keeps what they show.
TEST(display_page, ticks_and_keeps_the_row_mode_that_the_lists_show) {
    for (const auto& [stored, icons] : {std::pair(L"0", true), std::pair(L"00", false), std::pair(L"숫자", false)}) {
        app_section().write(L"playlist_display", stored);
        const open_options options;
        const HWND page = options.show(L"재생 목록창");
        EXPECT_EQ(IsDlgButtonChecked(page, IDC_ROW_ICONS) == BST_CHECKED, icons) << stored;
        EXPECT_EQ(IsDlgButtonChecked(page, IDC_ROW_NUMBERS) == BST_CHECKED, !icons) << stored;
        options.save();
        // Saving also normalises the stored text: "00" shows numbers and becomes "1", although as
        // a number it would equal "0".
        EXPECT_EQ(app_section().read(L"playlist_display"), icons ? L"0" : L"1") << stored;
    }
}

TEST(display_page, the_history_keeps_twenty_formats_each_once) {
    const open_options options;
    const HWND page = options.show(L"재생 목록창");
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 5}) {
        set_text(page, IDC_TITLE_FORMAT, format_wide(L"\"%d\" %%title%%", number));
        options.save();
    }
    // After 21 the history holds 21 down to 2, and 1 has dropped out. Saving 5 again moves it to
    // the front, giving 5, 21, 20 and so on down to 2, still twenty. Were it kept twice, 2 would
    // fall out and index 19 would hold 3.
    EXPECT_EQ(history(0), L"\"5\" %title%");
    EXPECT_EQ(history(1), L"\"21\" %title%");
    EXPECT_EQ(history(19), L"\"2\" %title%");
    EXPECT_EQ(history(20), L"");
}

TEST(display_page, a_save_without_changes_keeps_the_settings_file_byte_for_byte) {
    {
        // The first session lets a save write what it writes anyway, so that the comparison below
        // sees only what the second save changes.
        const open_options first;
        first.show(L"재생 목록창");
        first.save();
    }
    app_section().write(L"title_format0", default_title_format);
    app_section().write(L"title_format1", L"%album%");
    app_section().write(L"title_format2", L"");
    app_section().write(L"playlist_font", L"없는 글꼴");
    const std::string before = kit::settings_file();

    const open_options options;
    options.show(L"재생 목록창");
    options.save();

    EXPECT_EQ(kit::settings_file(), before);
}

TEST(display_page, keeps_a_font_that_its_lists_do_not_offer) {
    app_section().write(L"playlist_font", L"없는 글꼴");
    app_section().write(L"playlist_fontsize", L"24");
    const open_options options;
    options.show(L"재생 목록창");
    options.save();
    EXPECT_EQ(app_section().read(L"playlist_font"), L"없는 글꼴");
    EXPECT_EQ(app_section().read(L"playlist_fontsize"), L"24");
    options.reset();
    EXPECT_NE(app_section().read(L"playlist_fontsize"), L"24");
}

// A disk that takes seconds to flush the settings file holds none of the window's time: the page is saved and the
// window is free again within the half second that the watcher allows, and the file takes the change once the disk
// lets go.
TEST(general_page, saves_while_the_disk_holds_the_settings_file_and_the_window_goes_on) {
    const open_options options;
    const HWND page = options.show(L"일반 설정");
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers",
                        reinterpret_cast<void*>(&kit::held_flush));
    // The disk lets go after two seconds, whether or not the window waits for it.
    std::jthread disk([] {
        Sleep(2000);
        kit::held_flushes_may_go = true;
    });

    press(page, IDC_AUTO_START);
    const DWORD pressed = GetTickCount();
    options.save();
    const DWORD took = GetTickCount() - pressed;
    std::printf("measured: the save held the window %lu ms\n", took);
    // Waiting for the flush would take nearly 2000 ms, so a limit of 500 tells the two cases
    // apart.
    EXPECT_LT(took, 500u) << "the window waited for the disk";
    // The setting reads back as new although the disk thread has not yet let the flush go.
    EXPECT_EQ(app_section().read(L"auto_start"), L"1");

    // After the join the two seconds are over and the flag is set, so the file can be checked.
    disk.join();
    // Without a held flush the short time above would prove nothing.
    EXPECT_GE(kit::flushes_held, 1);
    EXPECT_THAT(kit::settings_file(), HasSubstr("auto_start=1\r\n"));
}
