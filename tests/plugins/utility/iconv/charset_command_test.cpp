#include "common/core/core.h"
#include "common/ui/window.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "tests/kit/desktop.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/plugins/utility/iconv/support.h"

#include <gmock/gmock.h>

using namespace legacy;

namespace {

// Positions in the menu, which holds the help at 0 and a separator at 1.
constexpr int euc_kr_item = 2, shift_jis_item = 7;

menu_group& convert_menu() {
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"IConv Convert"))
            return *group.release(); // static
    throw std::runtime_error("no charset menu");
}

class charset_command : public testing::Test {
protected:
    // Adds the rows to the main player's list and runs the menu item on copies of them, as a list view selects.
    std::vector<list_info> convert(int item, const std::vector<list_info>& rows) {
        playlist& list = *core::get_player(true)->get_active_playlist();
        // Emptied first, so that the index of a row in the result is its index in rows.
        list.clear();
        std::vector<list_info*> added;
        for (const list_info& row : rows)
            added.push_back(const_cast<list_info*>(&row));
        list.add_entries(added);
        std::vector<list_info> selected;
        for (int index = 0; index < list.count(); ++index)
            selected.push_back(*list.entry_at(index));
        // Addresses are taken only once selected is complete, since push_back() may move the
        // elements.
        std::vector<list_info*> selection;
        for (list_info& row : selected)
            selection.push_back(&row);
        convert_menu().execute(item, selection);
        // Read back from the list and not from the copies, so the result shows whether the command
        // found the rows that the copies stand for.
        std::vector<list_info> shown;
        for (int index = 0; index < list.count(); ++index)
            shown.push_back(*list.entry_at(index));
        return shown;
    }

    kit::loaded_libraries libraries{kit::stage::started};
};

TEST_F(charset_command, offers_every_charset_under_one_submenu) {
    menu_group& menu = convert_menu();
    EXPECT_EQ(menu.get_menu_position(), menu_position::playlist);
    ASSERT_EQ(menu.get_count(), 52);
    const wchar_t* caption = nullptr;
    menu.get_caption(euc_kr_item, &caption);
    EXPECT_STREQ(caption, L"문자열 코드 변환|대한민국 - EUC-KR");
    menu.get_caption(1, &caption);
    EXPECT_STREQ(caption, L"문자열 코드 변환|-");
    menu.get_caption(51, &caption);
    EXPECT_STREQ(caption, L"문자열 코드 변환|서아시아 - 아랍어 (Mac)");
}

TEST_F(charset_command, rows_with_a_legacy_id3v2_tag_show_its_texts_in_the_chosen_charset) {
    const std::string title = encoded("가을 노래", "euc_kr"), artist = encoded("김가수", "euc_kr");
    // Encoding 0 leaves the charset open, so TIT2 and TPE1 follow the chosen one. TALB declares
    // UTF-8 with 3 and must ignore the choice. The number in TCON becomes the genre's name, Pop.
    const std::string frames = text_frame("TIT2", 0, title) + text_frame("TPE1", 0, artist) +
                               text_frame("TALB", 3, "앨범") + text_frame("TCON", 0, "(13)");
    const std::wstring tagged = kit::temp_file(L"가을.mp3", id3_tag(frames) + audio_bytes);
    // The same tag at the end only, an Ogg file and an address are not for this command.
    const std::wstring appended = kit::temp_file(L"끝.mp3", audio_bytes + id3_tag(frames));
    // The bytes equal those of the tagged mp3, so the extension alone sets this file apart.
    const std::wstring ogg = kit::temp_file(L"노래.ogg", id3_tag(frames) + audio_bytes);

    const auto rows = convert(euc_kr_item, {{.path = tagged, .title = L"???"},
                                            {.path = appended, .title = L"???"},
                                            {.path = ogg, .title = L"???"},
                                            {.path = L"http://127.0.0.1:9/a.mp3", .title = L"???"}});
    EXPECT_EQ(rows[0].title, as_iconv_reads(title, "EUC-KR"));
    EXPECT_EQ(rows[0].artist, as_iconv_reads(artist, "EUC-KR"));
    EXPECT_EQ(rows[0].album, L"앨범");
    EXPECT_EQ(rows[0].genre, L"Pop");
    for (int unchanged : {1, 2, 3})
        EXPECT_EQ(rows[unchanged].title, L"???") << unchanged;
}

TEST_F(charset_command, says_so_when_no_row_holds_a_tag_that_it_converts) {
    // Its title lies in a Vorbis comment, which is neither an ID3v2 tag nor a cue sheet.
    const std::wstring ogg = kit::fixtures::ogg({{"TITLE", "가을"}});
    EXPECT_EQ(kit::message_shown_by([&] { convert(euc_kr_item, {{.path = ogg, .title = L"가을"}}); }),
              L"선택한 곡에 변환할 태그가 없습니다\n"
              L"ID3V2 태그와 큐시트만 변환하며, 그외 태그는 유니코드이므로 변환할 필요가 없습니다");
}

TEST_F(charset_command, a_cue_track_reads_its_sheet_in_the_chosen_charset_when_the_sheet_names_its_file) {
    const std::string album = encoded("秋のアルバム", "shift_jis"), title = encoded("二曲目", "shift_jis");
    const std::string sheet = "TITLE \"" + album + "\"\r\nFILE \"a.wav\" WAVE\r\n" +
                              "  TRACK 01 AUDIO\r\n    TITLE one\r\n    INDEX 01 00:00:00\r\n" +
                              "  TRACK 02 AUDIO\r\n    TITLE \"" + title + "\"\r\n    INDEX 01 00:02:00\r\n";
    const std::wstring cue = kit::temp_file(L"앨범.cue", sheet);
    // The path of a cue track joins the number, the audio file and the sheet with "|". The number
    // goes in separately from the track field, so that the two can disagree.
    auto track = [&](const std::wstring& number, const std::wstring& file, int track_number) {
        return list_info{
            .track = track_number, .subtrack = true, .path = number + L"|" + file + L"|" + cue, .title = L"???"};
    };
    // "A.WAV" matches the sheet's "a.wav", so case does not count. The last three rows have 1 in
    // their track field, which the sheet does hold: a command that went by the field instead of
    // the path would give them the title "one".
    const auto rows =
        convert(shift_jis_item, {track(L"2", L"A.WAV", 2), track(L"2", L"b.wav", 2), track(L"0", L"a.wav", 1),
                                 track(L"-1", L"a.wav", 1), track(L"99999", L"a.wav", 1)});
    EXPECT_EQ(rows[0].title, as_iconv_reads(title, "SHIFT-JIS"));
    EXPECT_EQ(rows[0].album, as_iconv_reads(album, "SHIFT-JIS"));
    for (int unchanged : {1, 2, 3, 4}) // another file, and track numbers that the sheet does not have
        EXPECT_EQ(rows[unchanged].title, L"???") << unchanged;
}

TEST_F(charset_command, a_row_that_no_playlist_holds_changes_in_place) {
    const std::string title = encoded("가을", "euc_kr");
    list_info row{.path = kit::temp_file(L"홀로.mp3", id3_tag(text_frame("TIT2", 0, title)) + audio_bytes)};
    // No list holds this row, so the new title has to land in the very object that was passed.
    convert_menu().execute(euc_kr_item, {&row});
    EXPECT_EQ(row.title, as_iconv_reads(title, "EUC-KR"));
}

TEST_F(charset_command, help_explains_what_it_converts) {
    // execute() does not return until the help box closes, so the second function has to find,
    // read and close the box meanwhile.
    kit::meanwhile([] { convert_menu().execute(0, {}); },
                   [] {
                       const HWND box = kit::wait_for_window([](HWND window) {
                           return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF);
                       });
                       EXPECT_THAT(window_text(GetDlgItem(box, 0xFFFF)),
                                   testing::HasSubstr(L"현재 ID3V2 태그와 큐시트만 지원합니다"));
                       kit::screenshot(L"iconv_help", box);
                       // Posted, so that the box's own thread handles it. The screenshot comes
                       // first because it needs the box still open.
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
}

} // namespace
