// A player's playlists: switching between them, their menus, and carrying them from one run to the next.
#include "tests/playlist/support.h"

#include "common/core/config_section.h"
#include "common/core/files.h"
#include "contracts/menu_group.h"
#include "tests/kit/tools.h"

#include <atomic>
#include <thread>

namespace {

using run = kit::loaded_libraries;
// An object of type run is one run of the program and ends with its scope. Tests open a second one
// to see what the first left in the files and settings.
constexpr auto started = kit::stage::started;

config_section settings() {
    return config_section(L"playlist");
}

std::wstring stored_file(const std::wstring& id) {
    return kit::program_path(L"playlist\\" + id + L".vpl");
}

// Leaves a list as an earlier run would have, named after its id, with a track for each letter. Returns the file.
std::string store_list(int number, const std::wstring& id, std::string_view letters) {
    // The XML comment is a mark: a file that the program has rewritten no longer has the same
    // bytes, so tests can tell whether a list was saved.
    std::string xml = "<playlist><!-- not as we write it -->";
    for (char letter : letters)
        xml += std::string("<file path='C:\\") + letter + ".mp3' title='" + letter + "'/>";
    // The closing tag is appended inside the call, so the returned text is complete as well.
    kit::write_file(stored_file(id), xml += "</playlist>");
    settings().write(format_wide(L"playlist%d", number).c_str(), id);
    settings().write(format_wide(L"playlist_name%d", number).c_str(), id);
    return xml;
}

texts list_names() {
    texts names;
    for (playlist* list : main_player().get_playlists())
        names.push_back(list->get_name());
    return names;
}

component_ptr<menu_group> menu_named(std::wstring_view name) {
    return find_component<menu_group>([&](menu_group& group) { return group.get_name() == name; });
}

texts captions_of(menu_group& group) {
    texts captions;
    for (int index = 0; index < group.get_count(); ++index) {
        const wchar_t* caption = nullptr;
        group.get_caption(index, &caption);
        captions.push_back(caption + std::wstring(group.is_radio_checked(index) ? L" (on)" : L"") +
                           (group.is_disabled(index) ? L" (grey)" : L""));
    }
    return captions;
}

TEST(collection, the_first_list_becomes_the_playing_one_and_only_its_player_hears_of_it) {
    run program;
    play_manager& mini = *core::get_player(false);
    // The list is added without being shown, yet it becomes the playing one because there is no
    // other.
    playlist* first = mini.add_playlist(L"A", false);
    playlist* second = mini.add_playlist(L"B", true);
    // These two moves have no effect and no report, as A is already first and B already last.
    mini.move_playlist_forward(first->get_id());
    mini.move_playlist_backward(second->get_id());
    // Ids are matched without regard to case. The unknown id in the next call leaves A as the
    // playing list, which is reported once more.
    mini.move_playlist_forward(lower_case(second->get_id()).c_str());
    mini.set_playing_playlist(L"unknown");

    EXPECT_EQ(take_reports(mini_player_id), (texts{L"new list A", L"playing list A", L"new list B", L"showing B of 0",
                                                   L"forward B", L"playing list A"}));
    EXPECT_EQ(mini.get_playlists(), (std::vector{second, first}));
    EXPECT_EQ(take_reports(), texts{});
}

TEST(collection, the_list_that_replaces_a_removed_one_is_loaded_before_it_is_shown) {
    store_list(0, L"A", "ab");
    store_list(1, L"B", "c");
    store_list(2, L"C", "def");
    settings().write(L"active_playlist", L"b");
    run program(started);
    take_reports();

    main_player().remove_playlist(L"C");
    EXPECT_EQ(take_reports(), texts{}) << "only the active list can be removed";
    // "showing A of 2" proves that the entries of A were read from its file before the display was
    // told, for A had not been shown in this run.
    main_player().remove_playlist(active_list().get_id());
    EXPECT_EQ(take_reports(),
              (texts{L"deleted list B", L"queue []", L"deleted 0", L"showing A of 2", L"playing list A"}));
    main_player().remove_playlist(L"A");
    // By now C is the active list but also the only one, so it stays, with its entries and its
    // file.
    main_player().remove_playlist(L"C");

    EXPECT_EQ(titles_of(active_list().get_entries()), L"def");
    EXPECT_EQ(kit::names_in(kit::program_path(L"playlist")), texts{L"C.vpl"});
}

TEST(collection, each_list_keeps_its_selection_and_scroll_position) {
    store_list(0, L"A", "abcdef");
    store_list(1, L"B", "g");
    run program(started);
    shown = {{3, 5}, 2};

    // Leaving A puts its selection and top row away with it; B was never shown and so begins with
    // nothing selected.
    main_player().set_active_playlist(L"B");
    EXPECT_THAT(shown.selected_rows, testing::IsEmpty());
    main_player().set_active_playlist(L"A");
    EXPECT_EQ(shown.selected_rows, (std::vector{3, 5}));
    EXPECT_EQ(shown.top_row, 2);
}

TEST(persistence, a_restart_restores_names_order_entries_the_active_list_and_the_title_format) {
    {
        run program(started);
        add_tracks(active_list(), L"ab");
        playlist* second = main_player().add_playlist(L"운동 🎵 & more", true);
        add_tracks(*second, L"cde");
        main_player().add_playlist(L"empty", false);
        // The second list trades places with the empty one but remains active, so the next run
        // must restore the order and the active list separately.
        main_player().move_playlist_backward(second->get_id());
        main_player().set_title_format(L"<%title%>");
    }
    run program(started);
    EXPECT_EQ(list_names(), (texts{L"기본 재생 목록", L"empty", L"운동 🎵 & more"}));
    EXPECT_EQ(column(active_list(), &list_info::display), (texts{L"<c>", L"<d>", L"<e>"}));
    EXPECT_EQ(main_player().get_playing_playlist(), &active_list());
    EXPECT_THAT(shown.selected_rows, testing::IsEmpty());
    EXPECT_STREQ(core::get_player(false)->get_title_format(), L"<%title%>");
    // The first list is not the one on show, so the search has to find entries that were stored by
    // the earlier run.
    EXPECT_EQ(titles_of(main_player().playlist_at(0)->search(L".toy", true, false, false, false)), L"ab");
}

TEST(persistence, only_changed_lists_are_written_and_a_change_never_hides_stored_entries) {
    std::string only_shown = store_list(0, L"A", "a");
    std::string never_opened = store_list(1, L"B", "b");
    store_list(5, L"C", "c");
    settings().write(L"active_playlist", L"no such list");
    {
        run program(started);
        EXPECT_STREQ(active_list().get_name(), L"A");
        // C is changed without having been shown. Its stored entry must be read first, or saving
        // would leave only the new track in the file.
        add_tracks(*main_player().find_playlist(L"C"), L"d");
    }
    EXPECT_EQ(kit::read_file(stored_file(L"A")), only_shown);
    EXPECT_EQ(kit::read_file(stored_file(L"B")), never_opened);
    EXPECT_EQ(kit::output_of({"xmllint", "--xpath", "//@title", stored_file(L"C")}), " title=\"c\"\n title=\"d\"\n");
    // The lists were numbered 0, 1 and 5. Saving closes the hole, so C moves to 2 and its old key
    // has to go, or the list would be found twice.
    EXPECT_EQ(settings().read(L"playlist2"), L"C");
    EXPECT_FALSE(settings().has(L"playlist5"));
}

TEST(persistence, lists_beyond_the_200th_come_back_and_stay_removed) {
    {
        run program(started);
        for (int number = 1; number < 203; ++number)
            main_player().add_playlist(std::to_wstring(number).c_str(), true);
        add_tracks(active_list(), L"z");
    }
    {
        run program(started);
        // The default list and the 202 added ones. Two are removed below, and the third run must
        // find 201, so keys beyond the new count must not bring lists back.
        ASSERT_EQ(main_player().playlist_count(), 203);
        EXPECT_EQ(titles_of(active_list().get_entries()), L"z");
        for (int removed = 0; removed < 2; ++removed)
            main_player().remove_playlist(active_list().get_id());
    }
    run program(started);
    EXPECT_EQ(main_player().playlist_count(), 201);
}

TEST(persistence, a_damaged_list_is_reported_once_salvaged_and_set_aside) {
    std::string cut_short = store_list(0, L"A", "abc");
    // The cut falls inside the third entry, before its title, so two whole entries remain to be
    // salvaged.
    cut_short.resize(cut_short.rfind("title"));
    kit::write_file(stored_file(L"A"), cut_short);
    message_boxes boxes;
    // The first start reports the damage and the second must find a sound file, which is why a
    // single message is expected after both.
    for (int start = 0; start < 2; ++start) {
        run program(started);
        main_player().set_active_playlist(L"A");
        EXPECT_EQ(titles_of(active_list().get_entries()), L"ab");
    }
    EXPECT_EQ(boxes.seen, texts{L"재생목록이 손상되었거나 올바른 형식이 아닙니다"});
    EXPECT_EQ(kit::read_file(stored_file(L"A") + L".broken"), cut_short);
}

TEST(persistence, a_list_that_cannot_be_read_or_written_keeps_its_file_and_the_user_is_told) {
    std::string stored = store_list(0, L"A", "abc");
    message_boxes boxes;
    {
        // The share mode of 0 keeps others from opening the file. The handle is declared before
        // the run and so is closed after it, which keeps the file locked while the run ends and
        // tries to save.
        unique_handle locked(
            CreateFileW(stored_file(L"A").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        run program(started);
        add_tracks(active_list(), L"d");
    }
    EXPECT_EQ(kit::read_file(stored_file(L"A")), stored);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1], L"재생 목록을 저장하지 못했습니다\n\n다음 재생 목록은 저장하지 못했습니다:\n\nA");
}

TEST(persistence, a_list_whose_damaged_id_names_no_file_keeps_its_name_under_a_new_id) {
    // Windows allows no control character such as \x02 in a file name, so the list cannot be
    // stored under this id. The second run shows that the name and the new tracks were saved
    // together under another.
    settings().write(L"playlist0", L"{C54554E5-37BC\x02");
    settings().write(L"playlist_name0", L"운동");
    message_boxes boxes;
    {
        run program(started);
        add_tracks(active_list(), L"ab");
    }
    EXPECT_THAT(boxes.seen, testing::IsEmpty());
    run program(started);
    EXPECT_EQ(list_names(), texts{L"운동"});
    EXPECT_EQ(titles_of(active_list().get_entries()), L"ab");
}

TEST(playlist_menus, switch_the_list_on_show_and_send_rows_to_other_lists) {
    store_list(0, L"A", "ab");
    store_list(1, L"B", "c");
    run program(started);
    auto send = menu_named(L"Playlist Send");
    auto lists = menu_named(L"Dynamic Playlist Operation");
    EXPECT_EQ(captions_of(*send), (texts{L"보내기|새 재생 목록", L"보내기|-", L"보내기|A (grey)", L"보내기|B"}));
    take_reports();

    // Item 0 makes a new list without showing it, and the second one gets a number because the
    // name is taken. Item 1 is the separator and 99 does not exist, so neither does anything. Item
    // 3 is B, whose stored "c" must be kept ahead of "ab".
    for (int item : {0, 0, 1, 3, 99})
        send->execute(item, active_list().get_entries());
    // A is on show already and 99 does not exist, so only the last two items switch the list.
    for (int item : {0, 99, 3, 1})
        lists->execute(item, {});

    EXPECT_EQ(take_reports(), (texts{L"new list 기본 재생 목록", L"new list 기본 재생 목록 (2)",
                                     L"showing 기본 재생 목록 (2) of 2", L"showing B of 3"}));
    EXPECT_EQ(titles_of(active_list().get_entries()), L"cab");
    EXPECT_EQ(captions_of(*lists), (texts{L"A", L"B (on)", L"기본 재생 목록", L"기본 재생 목록 (2)"}));
}

TEST(playlist_menus, refuse_while_the_list_on_show_is_being_filled) {
    run program(started);
    main_player().add_playlist(L"other", false);
    message_boxes boxes;
    // Runs while a track is being added. Each menu must refuse with its own message, so no list is
    // made or switched to and the addition finishes with its one track.
    when_track_added = [] {
        menu_named(L"Playlist Send")->execute(0, {});
        menu_named(L"Dynamic Playlist Operation")->execute(1, {});
    };
    add_records(active_list(), {{.path = L"a"}});

    EXPECT_EQ(boxes.seen, texts(2, L"현재 목록창에 리스트업 중입니다\n완료후 작업이 가능합니다"));
    EXPECT_EQ(main_player().playlist_count(), 2);
    EXPECT_EQ(active_list().count(), 1);
}

// A decoder formats a stream's title with the player's format on the playback thread, while the display page may be
// setting another. The formats are long enough for the heap to give each pages of its own, which go back to the system
// when a text is freed: a format read after it was replaced faults, or reads letters of neither.
TEST(title_format, a_new_one_is_read_whole_by_a_playback_thread) {
    run program(started);
    play_manager& player = main_player();
    const std::wstring formats[] = {std::wstring(600'000, L'가'), std::wstring(700'000, L'나')};
    // Set before the thread starts, so that even the first read finds one of the two texts.
    player.set_title_format(formats[0].c_str());
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0, torn = 0;
    std::thread playback([&] {
        while (!done) {
            // Copying walks the whole text while the other thread may replace it, so the text
            // returned must remain valid after the call.
            const std::wstring read = player.get_title_format();
            if (read != formats[0] && read != formats[1])
                ++torn;
            ++reads;
        }
    });
    // Starts with the second format, so each call really changes the text, and goes on until the
    // reader has had 2000 reads.
    for (int change = 1; reads < 2000; ++change)
        player.set_title_format(formats[change % 2].c_str());
    done = true;
    playback.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " formats";
}

} // namespace

TEST(collection, a_new_settings_file_gets_the_keys_in_order_and_a_second_run_keeps_its_bytes) {
    { run program(started); }
    EXPECT_EQ(kit::settings_keys("playlist"),
              (std::vector<std::string>{"last_played_track_index", "active_playlist", "playlist0", "playlist_name0",
                                        "title_format"}));

    store_list(0, L"A", "ab");
    store_list(1, L"B", "c");
    settings().write(L"active_playlist", L"B");
    settings().write(L"last_played_track_index", L"0");
    settings().write(L"title_format", L"%title%");
    { run program(started); }
    // The run before this one puts the values written by hand into the program's own form. Only
    // from then on must a run that changes nothing leave each byte as it was.
    const std::string before = kit::settings_file();
    { run program(started); }
    EXPECT_EQ(kit::settings_file(), before);
}
