/*
 * Shows tracks in the file info dialog, edits their tags there and checks the outcome in three
 * places: the dialog, the playlist entry and the file itself. Files are read back by outside
 * tools, so a mistake shared by the player's reader and writer would still show. Most tests start
 * a player, add a track, select its row to open the dialog, then save or cancel and wait for the
 * window to go. The tests that save during playback record the sound of rising tones, where the
 * pitch tells which part of the track is being heard.
 */
#include "common/core/handles.h"
#include "common/core/text.h"
#include "contracts/playback_settings.h"
#include "contracts/stream_listener.h"
#include "contracts/view_source.h"
#include "tests/kit/judges.h"
#include "tests/kit/recorder.h"
#include "tests/ui/dialogs/dialog_support.h"
#include "ui/dialogs/info_texts.h"
#include "ui/dialogs/resource.h"

using testing::HasSubstr;

namespace {

// The fields are the same for any name, so the tests can count on 옛 제목, 가수 and track 3 before an
// edit.
std::wstring tagged_mp3(const std::wstring& name) {
    return kit::fixtures::named(name, kit::fixtures::encoded(L"mp3", kit::fixtures::default_sound(),
                                                             {"-id3v2_version", 3, "-metadata", "title=옛 제목",
                                                              "-metadata", "artist=가수", "-metadata", "track=3"}));
}

std::wstring mp3_with_id3v2(int version) {
    return kit::fixtures::named(
        format_wide(L"v%d.mp3", version),
        kit::fixtures::encoded(L"mp3", kit::fixtures::default_sound(),
                               {"-id3v2_version", version, "-metadata", "title=Old", "-metadata", "artist=가수"}));
}

// As taggers that know TTA files write them.
std::wstring tta_with_id3v2() {
    // The encoded file gets its ID3 tag from mutagen afterwards. The version is given because
    // mutagen would otherwise write ID3v2.4, while the test expects to find 3 here.
    const std::wstring file = kit::fixtures::named(L"노래.tta", kit::fixtures::encoded(L"tta"));
    kit::python("import mutagen.id3\nt = mutagen.id3.ID3(); t.add(mutagen.id3.TIT2(text='Old'))\n"
                "t.add(mutagen.id3.TPE1(text='가수')); t.save(sys.argv[1], v2_version=3)",
                {file});
    return file;
}

// The command works on the selection, so the loop selects the wanted row and deselects the others.
// If the dialog is already open, it is turned to the new track, which may first bring up the
// question about unsaved edits.
HWND show_info_of(int row) {
    const auto view = find_component<view_source>([](view_source& candidate) { return candidate.is_main_list(); });
    for (int each = 0; each < view->get_count(); ++each)
        view->select(each, each == row);
    return open_dialog(menu_command::file_info, L"파일 정보");
}

} // namespace

TEST(file_info, describes_rows_and_format) {
    info_list info;
    info.add(L"Path", L"C:\\a.mp3");
    info.add(L"Size", L"1234567");
    info.add(L"Mode", L"12a");
    // Sample rate, resolution and channels are left at their defaults, which the expected text
    // shows as 44,100 Hz, 16 bits and 2.
    format_info format;
    format.duration = 183.9;
    format.bitrate = 1411.2;
    EXPECT_EQ(describe_file(info, format), L" Size = 1,234,567\r\n --------------------------------\r\n Mode = 12a\r\n"
                                           L" --------------------------------\r\n Samplerate = 44,100 Hz\r\n"
                                           L" Resolution = 16 Bits\r\n Channel = 2\r\n Bitrate = 1,411 kbps\r\n"
                                           L" Seconds = 183");
    EXPECT_EQ(describe_stream(info), L" Path = C:\\a.mp3\r\n Size = 1,234,567\r\n Mode = 12a\r\n ");
}

TEST(file_info, edits_reach_the_file_and_the_playlist) {
    const running_window program;
    const std::wstring file = kit::fixtures::ogg(
        {{"TITLE", "옛 제목"}, {"ARTIST", "가수"}, {"COMMENT", "two\nlines"}, {"COMPOSER", "작곡가"}});
    // Taken before the edit, so that the comparison after the save shows the audio data unchanged.
    const std::string audio = kit::ffmpeg::audio_checksum(file);
    program.list().add(file.c_str());
    const HWND dialog = show_info_of(0);
    EXPECT_THAT(text_of(dialog, IDC_INFO_TEXT), HasSubstr(L"Samplerate = 44,100 Hz"));
    kit::screenshot(L"file_info", dialog);

    // Each line has 25 characters, 20 of them Hangul, which makes 65 bytes in UTF-8 and 67 with
    // the line break. A thousand lines come to 66,998 bytes, more than the 65,025 that one Ogg
    // page can carry, so the tag must run over several pages.
    const std::wstring lyrics = join(texts(1000, L"아리랑 아리랑 아라리요 아리랑 고개로 넘어간다"), L"\r\n");
    press(dialog, IDC_LYRICS_TAB);
    set_text(dialog, IDC_LYRICS, lyrics);
    kit::screenshot(L"file_info_lyrics", dialog);
    // A real click on the tab, unlike press, returns before the page has changed, hence the wait
    // for the title field.
    kit::click(kit::point_in(GetDlgItem(dialog, IDC_TAG_TAB), 6, 8));
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(GetDlgItem(dialog, IDC_TITLE)); }));
    EXPECT_EQ(text_of(dialog, IDC_TITLE), L"옛 제목");
    set_text(dialog, IDC_TITLE, L"새 제목");
    set_text(dialog, IDC_GENRE, L"판소리");
    // The click moves the keyboard focus to the album field, where the typed text goes and from
    // where Return then saves and closes.
    kit::click(kit::centre_of(GetDlgItem(dialog, IDC_ALBUM)));
    kit::type_text("Live");
    kit::screenshot(L"file_info_tag", dialog);
    kit::press_key("Return");
    ASSERT_TRUE(wait_until_closed(dialog));

    // The match is exact apart from order: the comment and the composer, which were not edited
    // here, must survive, and no field may be added.
    EXPECT_THAT(kit::mutagen::fields(file), testing::UnorderedElementsAreArray(kit::fields{{"TITLE", "새 제목"},
                                                                                           {"ARTIST", "가수"},
                                                                                           {"ALBUM", "Live"},
                                                                                           {"GENRE", "판소리"},
                                                                                           {"LYRICS", to_utf8(lyrics)},
                                                                                           {"COMMENT", "two\nlines"},
                                                                                           {"COMPOSER", "작곡가"}}));
    EXPECT_EQ(kit::ffmpeg::audio_checksum(file), audio);
    EXPECT_EQ(program.list().entry_at(0)->genre, L"판소리");
    EXPECT_THAT(program.row_text(0), HasSubstr(L"가수 - 새 제목"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts of 26,998 characters.
    EXPECT_TRUE(text_of(show_info_of(0), IDC_LYRICS) == lyrics);
}

TEST(file_info, an_unreadable_track_never_gets_the_previous_fields) {
    const running_window program;
    // A path without a file for now; the file is made further down, once the dialog has failed to
    // read it.
    const std::wstring late = kit::temp_path(L"late.mp3");
    program.list().add(tagged_mp3(L"first.mp3").c_str());
    program.add_record(late);
    program.add_record(L"http://127.0.0.1:1/radio");
    // Row 0 is shown before each of the others, so the dialog has filled fields that could wrongly
    // stay. Row 1 comes last because the rest of the test needs the dialog on late.mp3.
    for (int row : {2, 1}) {
        show_info_of(0);
        const HWND dialog = show_info_of(row);
        EXPECT_EQ(text_of(dialog, IDC_INFO_PATH), program.list().entry_at(row)->path);
        EXPECT_EQ(text_of(dialog, IDC_TITLE), L"");
    }

    const HWND dialog = kit::wait_for_window(L"파일 정보");
    // Puts a readable file with a tag at the path the dialog is showing. The dialog never read
    // that tag, so a save must be refused rather than write its empty fields over the new one.
    const std::string bytes = kit::read_file(tagged_mp3(L"late.mp3"));
    EXPECT_EQ(message_shown_by([&] { press(dialog, IDOK); }),
              L"태그를 저장한 파일이 없습니다: 이 파일에는 저장할 수 있는 태그가 없습니다");
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(kit::read_file(late) == bytes);
}

TEST(file_info, a_failed_write_is_reported_and_changes_no_entry) {
    const running_window program;
    const std::wstring file = tagged_mp3(L"locked.mp3");
    program.list().add(file.c_str());
    // A read-only file can still be read, so the dialog opens with its fields filled and the
    // failure comes only at the save.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const HWND dialog = show_info_of(0);
    set_text(dialog, IDC_TITLE, L"새 제목");
    EXPECT_EQ(message_shown_by([&] { press(dialog, IDC_INFO_SAVE); }),
              L"파일의 태그를 저장하지 못했습니다: 읽기 전용 파일입니다");
    // The entry keeps the title that is still in the file, while the dialog keeps what was typed,
    // so that the user can try again.
    EXPECT_EQ(program.list().entry_at(0)->title, L"옛 제목");
    EXPECT_EQ(text_of(dialog, IDC_TITLE), L"새 제목");
    // The save that the question at a close offers fails alike, and the dialog stays.
    std::wstring said;
    // SendMessageW does not return until the boxes are answered, so the answers come from the
    // other callable: Yes to the question, then OK to the report of the failure.
    kit::meanwhile([&] { SendMessageW(dialog, WM_CLOSE, 0, 0); },
                   [&] {
                       for (const int answer : {IDYES, IDOK}) {
                           // The title alone does not single out a message box, so the window must
                           // also have control 0xFFFF, the id under which a message box keeps its
                           // text.
                           const HWND box = kit::wait_for_window([](HWND each) {
                               return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                           });
                           said = text_of(box, 0xFFFF);
                           PostMessageW(box, WM_COMMAND, answer, 0);
                           // Without this wait the next round could find the box that is still
                           // closing. After the loop, said holds the text of the second box.
                           ASSERT_TRUE(wait_until_closed(box));
                       }
                   });
    EXPECT_EQ(said, L"파일의 태그를 저장하지 못했습니다: 읽기 전용 파일입니다");
    EXPECT_TRUE(IsWindow(dialog));

    // With the attribute gone, the same dialog can save, which shows that the failed attempts left
    // it usable.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    set_text(dialog, IDC_TITLE, L"Second try");
    press(dialog, IDC_INFO_SAVE);
    EXPECT_THAT(kit::mutagen::fields(file),
                testing::IsSupersetOf(kit::fields{{"TIT2", "Second try"}, {"TPE1", "가수"}}));
}

// Escape, the close button and another track ask before edits are lost; 취소 lets them go as it says.
TEST(file_info, asks_before_letting_go_of_edits_that_were_not_saved) {
    const running_window program;
    const std::wstring file = tagged_mp3(L"edited.mp3"), other = tagged_mp3(L"other.mp3");
    program.list().add(file.c_str());
    program.list().add(other.c_str());
    const std::string bytes = kit::read_file(file);
    HWND dialog = show_info_of(0);
    set_text(dialog, IDC_TITLE, L"새 제목");

    const std::wstring question = L"태그에 저장하지 않은 편집이 있습니다. 저장하시겠습니까?\n\n"
                                  L"예: 저장합니다\n아니요: 편집을 버립니다\n취소: 편집을 계속합니다";
    // IDCANCEL is the command a dialog gets for Escape. The second argument of message_shown_by is
    // the answer given to the box, here to go on editing.
    EXPECT_EQ(message_shown_by([&] { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }, IDCANCEL), question);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(text_of(dialog, IDC_TITLE), L"새 제목");
    // Asking for the other track while edits are open brings the same question; after the answer
    // to go on, the dialog must still show the first file.
    EXPECT_EQ(message_shown_by([&] { show_info_of(1); }, IDCANCEL), question);
    EXPECT_EQ(text_of(dialog, IDC_INFO_PATH), file);
    // No closes the dialog and throws the edit away, so the file must be the same byte for byte.
    EXPECT_EQ(message_shown_by([&] { SendMessageW(dialog, WM_CLOSE, 0, 0); }, IDNO), question);
    ASSERT_TRUE(wait_until_closed(dialog));
    EXPECT_TRUE(kit::read_file(file) == bytes);

    dialog = show_info_of(0);
    set_text(dialog, IDC_TITLE, L"새 제목");
    EXPECT_EQ(message_shown_by([&] { SendMessageW(dialog, WM_CLOSE, 0, 0); }, IDYES), question);
    ASSERT_TRUE(wait_until_closed(dialog));
    EXPECT_THAT(kit::mutagen::fields(file), testing::IsSupersetOf(kit::fields{{"TIT2", "새 제목"}}));

    dialog = show_info_of(0);
    set_text(dialog, IDC_TITLE, L"버릴 제목");
    // Nothing here answers a message box, so a question at this point would hold the test up
    // instead of letting the dialog close.
    press(dialog, IDC_INFO_CANCEL);
    ASSERT_TRUE(wait_until_closed(dialog));
    EXPECT_THAT(kit::mutagen::fields(file), testing::IsSupersetOf(kit::fields{{"TIT2", "새 제목"}}));
}

TEST(file_info, a_korean_title_and_a_date_saved_into_id3v2_read_back_elsewhere) {
    const running_window program;
    // The number is the ID3v2 version the file starts with, and the save must keep it. The third
    // case is a TTA file with an ID3v2.3 tag.
    const std::pair<int, std::wstring> cases[] = {
        {3, mp3_with_id3v2(3)}, {4, mp3_with_id3v2(4)}, {3, tta_with_id3v2()}};
    for (const auto& [version, file] : cases) {
        SCOPED_TRACE(to_utf8(file));
        const std::string audio = kit::ffmpeg::audio_checksum(file);
        program.list().clear();
        program.list().add(file.c_str());
        const HWND dialog = show_info_of(0);
        ASSERT_EQ(text_of(dialog, IDC_TITLE), L"Old");
        set_text(dialog, IDC_TITLE, L"새 제목");
        set_text(dialog, IDC_YEAR, L"2024-05-06");
        press(dialog, IDC_INFO_SAVE);
        ASSERT_TRUE(wait_until_closed(dialog));

        // ID3v2.3 has separate frames for the year and the day, such as 2024 and 0605, while
        // ID3v2.4 has TDRC for the whole date. Mutagen turns the older frames into TDRC when it
        // loads a tag but still reports the file's own version, so one script serves both.
        EXPECT_EQ(kit::python("import mutagen.id3\nt = mutagen.id3.ID3(sys.argv[1])\n"
                              "print(t.version[1], t['TIT2'], t['TPE1'], t['TDRC'])",
                              {file}),
                  std::to_string(version) + " 새 제목 가수 2024-05-06");
        EXPECT_EQ(kit::ffmpeg::audio_checksum(file), audio);
        EXPECT_EQ(program.list().entry_at(0)->date, L"2024-05-06");
        // Opening the dialog again shows that the player itself also reads the whole date back,
        // not just the year.
        const HWND again = show_info_of(0);
        EXPECT_EQ(text_of(again, IDC_YEAR), L"2024-05-06");
        press(again, IDC_INFO_CANCEL);
        ASSERT_TRUE(wait_until_closed(again));
    }
}

TEST(file_info, saves_only_where_the_tag_can_be_written_and_says_why_elsewhere) {
    const running_window program;
    const std::pair<const char*, std::wstring> cases[] = {
        {"wav", kit::fixtures::wav()},
        {"flac", kit::fixtures::encoded(L"flac")},
        {"mp4", kit::fixtures::encoded(L"m4a")},
        {"archive member", kit::fixtures::zip({{L"노래.mp3", tagged_mp3(L"member.mp3")}})},
        {"mp3", tagged_mp3(L"loose.mp3")},
        {"ogg", kit::fixtures::ogg({{"TITLE", "제목"}})},
    };
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        program.list().clear();
        program.list().add(file.c_str());
        // The archive too must give exactly one entry, since row 0 is the one examined.
        ASSERT_EQ(program.list().count(), 1);
        // The string_view makes these comparisons go by content; what is a plain pointer.
        const bool writable = what == std::string_view("mp3") || what == std::string_view("ogg");
        const HWND dialog = show_info_of(0);
        // A tag that cannot be written shows its fields read-only, and the other way round.
        EXPECT_EQ((window_style(GetDlgItem(dialog, IDC_TITLE)) & ES_READONLY) != 0, !writable);
        if (!writable) {
            const std::string bytes = kit::read_file(file);
            // ES_READONLY stops typing but not a text set by a message, so the save has an edit to
            // refuse.
            set_text(dialog, IDC_TITLE, L"새 제목");
            EXPECT_EQ(message_shown_by([&] { press(dialog, IDOK); }),
                      L"태그를 저장한 파일이 없습니다: 이 형식의 태그는 읽기만 할 수 있습니다");
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_TRUE(kit::read_file(file) == bytes);
        }
        kit::screenshot(L"file_info_" + from_utf8(what), dialog);
        // In the cases that cannot be written, the dialog still holds the edit made above, and
        // this button drops it without asking.
        press(dialog, IDC_INFO_CANCEL);
        ASSERT_TRUE(wait_until_closed(dialog));
    }
}

TEST(file_info, follows_the_playing_stream_only_while_it_shows_it) {
    const running_window program;
    const std::wstring file = tone_file(L"long", 440, 60);
    // The same file twice, with row 0 playing: the dialog must go by the entry it shows, since the
    // paths are equal.
    program.list().add(file.c_str());
    program.list().add(file.c_str());
    program.player().play(*program.list().entry_at(0));
    ASSERT_TRUE(wait_for_title(program.main, L"long"));

    info_list news;
    news.add(L"Listeners", L"1200");
    for (int row : {1, 0}) {
        const HWND dialog = show_info_of(row);
        // The news is handed straight to the listeners, without a real stream. Those not meant for
        // the main player are left out.
        for (auto listener : components<stream_listener>())
            if (listener->is_main_player())
                listener->on_stream_info(news);
        // Lets the dialog handle messages that the news may have left in the queue before its text
        // is read.
        kit::pump_messages();
        EXPECT_EQ(text_of(dialog, IDC_INFO_TEXT) == L" Listeners = 1,200\r\n ", row == 0);
    }
}

// The saved tag lies in a new file in the old one's place, while the player goes on reading the old one to its end.
TEST(file_info, a_save_into_the_playing_file_goes_on_playing_it) {
    // After 0.2 s of silence each tone lasts 1.5 s, so 700 Hz is heard from 3.2 to 4.7 s and the
    // track ends at 9.2 s. The loudest of these pitches thus tells the position.
    const std::vector<double> steps = {300, 500, 700, 900, 1100, 1300};
    kit::sound climbing = kit::silence(0.2);
    for (double hertz : steps)
        climbing = climbing + kit::tone(hertz, 1.5);
    const struct {
        const wchar_t* name;
        std::wstring file;
    } files[] = {
        {L"MP3 with ID3v2.3",
         kit::fixtures::named(L"재생.mp3", kit::fixtures::encoded(
                                               L"mp3", climbing, {"-id3v2_version", 3, "-metadata", "title=옛 제목"}))},
        {L"Ogg",
         kit::fixtures::named(L"재생.ogg", kit::fixtures::encoded(L"ogg", climbing, {"-metadata", "title=옛 제목"}))},
    };
    const auto loudest = [&](const kit::sound& heard) {
        return *std::ranges::max_element(steps, {}, [&](double hertz) { return kit::amplitude_at(heard, hertz); });
    };
    const running_window program;
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(to_utf8(name));
        kit::recorder speakers;
        program.list().clear();
        program.list().add(file.c_str());
        program.player().play(*program.list().entry_at(0));
        // By now the 300 Hz tone is well past, so hearing it again after the save can only mean
        // that the track was started anew.
        ASSERT_TRUE(kit::wait_until([&] { return loudest(speakers.next(0.2)) == 700; }));

        const HWND dialog = show_info_of(0);
        set_text(dialog, IDC_TITLE, L"새 제목");
        kit::press_key("Return");
        ASSERT_TRUE(wait_until_closed(dialog));

        // The number of frames recorded so far marks the point of the save; the checks below look
        // only at what comes after it.
        const std::size_t saved_at = speakers.so_far().frames();
        // At most six seconds of the track are left here, so twenty seconds leave ample room.
        ASSERT_TRUE(kit::wait_until([&] { return !program.player().is_playing(); }, 20'000));
        // The slice starts at saved_at, so that offset goes along to place the slice within the
        // whole recording when the machine's gaps are taken out. Trimming then removes the silence
        // at the ends, which would otherwise count as the longest one.
        const kit::sound after =
            kit::trim_silence(speakers.less_the_machines_gaps(speakers.stop().slice(saved_at), saved_at));
        EXPECT_LT(kit::amplitude_at(after, 300), 0.01) << "started again";
        // The last 22,050 frames, half a second at 44,100 a second, must be the highest tone: the
        // track was played to its end. The next check allows no silence of 441 frames, or 10 ms at
        // that rate.
        EXPECT_EQ(loudest(after.slice(after.frames() - 22050, 22050)), 1300);
        EXPECT_LT(kit::longest_silence(after), 441u);
        // The title is TIT2 in the MP3's ID3 tag and TITLE in the Ogg comments.
        EXPECT_THAT(kit::mutagen::fields(file),
                    testing::Contains(testing::Pair(testing::AnyOf("TIT2", "TITLE"), "새 제목")));
    }
}

// Another program may hold a file so that it cannot be read at all, or read but not written.
TEST(file_info, a_file_that_another_program_holds_says_so) {
    const running_window program;
    // Sharing of 0 keeps others from opening the file at all; FILE_SHARE_READ lets them read it
    // but not write to it.
    for (const DWORD shared : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
        SCOPED_TRACE(shared ? "reading shared" : "nothing shared");
        const std::wstring file = tagged_mp3(L"붙잡힌.mp3");
        const std::string bytes = kit::read_file(file);
        program.list().clear();
        program.list().add(file.c_str());
        {
            // The handle lives until the end of the inner block. The bytes are compared after it,
            // because with nothing shared the file could not be read before.
            const unique_handle holder(CreateFileW(file.c_str(), GENERIC_READ, shared, nullptr, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(holder);

            const HWND dialog = show_info_of(0);
            // With reading shared, the tag is shown as usual and the trouble appears only at the
            // save; with nothing shared, the fields stay empty.
            EXPECT_EQ(text_of(dialog, IDC_TITLE), shared ? L"옛 제목" : L"");
            if (!shared) {
                EXPECT_THAT(text_of(dialog, IDC_INFO_TEXT), HasSubstr(L"다른 프로그램이 쓰고 있습니다"));
                kit::screenshot(L"file_info_held", dialog);
            }
            set_text(dialog, IDC_TITLE, L"새 제목");
            EXPECT_EQ(message_shown_by([&] { press(dialog, IDC_INFO_SAVE); }),
                      L"파일의 태그를 저장하지 못했습니다: 다른 프로그램이 쓰고 있습니다");
            SendMessageW(dialog, WM_COMMAND, IDC_INFO_CANCEL, 0);
            ASSERT_TRUE(wait_until_closed(dialog));
        }
        EXPECT_TRUE(kit::read_file(file) == bytes);
    }
}

// As the judges played it: a crossfade setting, neighbours on either side, the save made from either tab, by Return or
// by a click, with a longer title and a new track number.
TEST(file_info, every_way_to_save_into_the_playing_file_goes_on_playing_it) {
    // With 1.3 s for each tone, 500 Hz lies between 1.5 and 2.8 s and 1300 Hz between 6.7 and 8.0
    // s.
    const std::vector<double> steps = {300, 500, 700, 900, 1100, 1300};
    kit::sound climbing = kit::silence(0.2);
    for (double hertz : steps)
        climbing = climbing + kit::tone(hertz, 1.3);
    // At 2000 Hz the neighbours lie outside the steps, so they cannot be taken for a part of the
    // track.
    const std::wstring neighbour = tone_file(L"이웃", 2000, 8);
    const auto loudest = [&](const kit::sound& heard) {
        return *std::ranges::max_element(steps, {}, [&](double hertz) { return kit::amplitude_at(heard, hertz); });
    };
    const running_window program;
    first_component<playback_settings>()->set_auto_cross(true, -3000);
    int made = 0;
    for (const std::string format : {"mp3", "ogg"})
        for (const bool by_click : {false, true})
            for (const int tab : {IDC_TAG_TAB, IDC_LYRICS_TAB}) {
                SCOPED_TRACE(format + (by_click ? ", 저장 clicked" : ", Return") +
                             (tab == IDC_TAG_TAB ? ", 태그" : ", 가사"));
                // The counter runs from 1 to 8 over the eight combinations, so no round writes to
                // a file that an earlier one used.
                const std::wstring file =
                    kit::fixtures::named(format_wide(L"재생%d.%s", ++made, from_utf8(format)),
                                         kit::fixtures::encoded(from_utf8(format), climbing,
                                                                {"-id3v2_version", 3, "-metadata", "title=옛 제목"}));
                kit::recorder speakers;
                program.list().clear();
                for (const std::wstring& row : {neighbour, file, neighbour})
                    program.list().add(row.c_str());
                program.player().play(*program.list().entry_at(1));
                // Waits for the second tone, so that the save falls into the track and four tones
                // are still to come.
                ASSERT_TRUE(kit::wait_until([&] { return loudest(speakers.next(0.2)) == 500; }));

                const HWND dialog = show_info_of(1);
                set_text(dialog, IDC_TITLE, L"새 제목, 옛 제목보다 긴 제목");
                set_text(dialog, IDC_TRACK, L"12");
                press(dialog, tab);
                if (by_click) {
                    kit::click(kit::centre_of(GetDlgItem(dialog, IDC_INFO_SAVE)));
                } else {
                    // Return goes to the control with the focus. On the lyrics tab that is the tab
                    // button, not the lyrics field.
                    SetFocus(GetDlgItem(dialog, tab == IDC_TAG_TAB ? IDC_TITLE : IDC_LYRICS_TAB));
                    kit::press_key("Return");
                }
                ASSERT_TRUE(wait_until_closed(dialog));

                // The save comes after 1.5 s of the track at the earliest, so six more seconds
                // reach at least 7.5 s, within the last tone.
                kit::pump_for(6000);
                const kit::sound heard = speakers.stop();
                // An empty text means that no flaw was found in the order and the flow of the
                // tones.
                EXPECT_EQ(kit::flaws_in_rising_tones(speakers.less_the_machines_gaps(heard), steps), "");
                EXPECT_EQ(program.list().entry_at(1)->title, L"새 제목, 옛 제목보다 긴 제목");
                EXPECT_EQ(program.list().entry_at(1)->track, 12);
            }
}

// A cue sheet's track keeps its tag in the sheet, which the save writes anew while the track's audio file plays on.
TEST(file_info, a_save_into_the_playing_track_of_a_cue_sheet_goes_on_playing_it) {
    const std::vector<double> steps = {300, 500, 700, 900, 1100, 1300};
    kit::sound climbing = kit::silence(0.2);
    for (double hertz : steps)
        climbing = climbing + kit::tone(hertz, 1.3);
    // The sheet names this file without a folder, so both have to lie in the same one.
    kit::fixtures::named(L"공연.wav", kit::fixtures::wav(climbing));
    // Cue times are minutes, seconds and frames, so the second track starts at 6 s, inside the
    // 1100 Hz tone that lasts from 5.4 to 6.7 s. A break between the tracks would therefore be
    // heard in the middle of a tone.
    const std::wstring sheet = kit::temp_file(L"공연.cue", "FILE \"공연.wav\" WAVE\n"
                                                           "TRACK 01 AUDIO\nTITLE \"Overture\"\nINDEX 01 00:00:00\n"
                                                           "TRACK 02 AUDIO\nTITLE \"Finale\"\nINDEX 01 00:06:00\n");
    const running_window program;
    program.list().add(sheet.c_str());
    // The sheet must have become its two tracks before the first is played.
    ASSERT_TRUE(kit::wait_until([&] { return program.list().count() == 2; }));
    kit::recorder speakers;
    program.player().play(*program.list().entry_at(0));
    // The 500 Hz tone belongs to the first track, so the save meets it while it is playing.
    ASSERT_TRUE(kit::wait_until([&] { return kit::amplitude_at(speakers.next(0.2), 500) > 0.1; }));

    const HWND dialog = show_info_of(0);
    set_text(dialog, IDC_TITLE, L"서곡");
    press(dialog, IDOK);
    ASSERT_TRUE(wait_until_closed(dialog));
    // Playback stops only after the second track, so the recording covers the whole audio file
    // across both tracks.
    ASSERT_TRUE(kit::wait_until([&] { return !program.player().is_playing(); }, 20'000));

    const kit::sound heard = speakers.stop();
    EXPECT_EQ(kit::flaws_in_rising_tones(speakers.less_the_machines_gaps(heard), steps), "");
    EXPECT_THAT(kit::read_file(sheet), HasSubstr("서곡"));
    EXPECT_EQ(program.list().entry_at(0)->title, L"서곡");
}
