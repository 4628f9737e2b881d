// Editing one playlist.
#include "tests/playlist/support.h"

#include <random>

namespace {

struct playlist_editing : testing::Test {
    // The body runs after the members are set up, so this discards what loading and starting have
    // reported.
    playlist_editing() { take_reports(); }
    std::wstring titles() { return titles_of(list.get_entries()); }

    kit::loaded_libraries libraries{kit::stage::started};
    playlist& list = active_list();
};

TEST_F(playlist_editing, a_file_becomes_an_entry_through_its_tag_and_the_title_format) {
    // The helper writes the title line itself; the fields given here are appended to it. The
    // display text joins artist and title, while the station, which has no tag, shows its address.
    EXPECT_TRUE(list.add(toy_track(L"노래", "ARTIST=가수\nreplaygain_track_gain=-6.5 dB").c_str()));
    EXPECT_TRUE(list.add(L"HTTP://radio.invalid/live"));
    EXPECT_FALSE(list.add(kit::temp_file(L"notes.txt", "text").c_str()));
    EXPECT_FALSE(list.add(nullptr));

    EXPECT_EQ(column(list, &list_info::display), (texts{L"가수 - 노래", L"HTTP://radio.invalid/live"}));
    EXPECT_EQ(list.entry_at(0)->track_gain, -6.5);
    // The toy track counts 90 seconds and the station nothing.
    EXPECT_EQ(list.total_length(), 90);
    // The MD5 digests of 0 and 1 as eight bytes, by md5sum.
    EXPECT_EQ(column(list, &list_info::entry_id),
              (texts{L"7DEA362B3FAC8E00956A4952A3D4F474", L"33CDECCCCEBE80329F1FDBEE7F5874CB"}));
    EXPECT_EQ(take_reports(), (texts{L"added 노래", L"added "}));
    EXPECT_EQ(take_reports(mini_player_id), texts{});
}

TEST_F(playlist_editing, nested_lists_expand_once_and_stations_keep_their_titles) {
    toy_track(L"a");
    toy_track(L"b");
    // The inner list names the outer one, and the outer one names itself, so expansion must notice
    // both loops. The missing "gone.toy" is skipped. Title1 is ignored because b.toy has its own
    // tag, whereas the station has no other source for a title than Title2.
    kit::temp_file(L"inner.pls", "[playlist]\nNumberOfEntries=3\nFile1=b.toy\nTitle1=not used\n"
                                 "File2=http://radio.invalid/\nTitle2=Radio\nFile3=outer.m3u\n");

    EXPECT_TRUE(list.add(kit::temp_file(L"outer.m3u", "a.toy\ngone.toy\ninner.pls\nouter.m3u\n").c_str()));

    EXPECT_EQ(column(list, &list_info::display), (texts{L"a", L"b", L"Radio"}));
}

TEST_F(playlist_editing, insertions_keep_their_order_and_are_reported_last_first) {
    add_tracks(list, L"ab");
    auto three = kit::temp_file(L"three.vpl", R"(<playlist><file path="x" title="x"/><file path="y" title="y"/>
                                                 <file path="z" title="z"/></playlist>)");
    take_reports();

    // The last row goes in first and each one lands at index 1: a z b, then a y z b, then a x y z
    // b. That keeps the file's order and explains why each report carries the same index.
    EXPECT_EQ(list.insert_path(1, three.c_str()), 1);
    EXPECT_EQ(take_reports(), (texts{L"inserted 1 z", L"inserted 1 y", L"inserted 1 x"}));
    // An m3u list is not taken here: the result is -1 and the rows stay as they were.
    EXPECT_EQ(list.insert_path(1, kit::temp_file(L"list.m3u", "a.toy").c_str()), -1);
    // The sources are entries of the same list, b and z, so they move while copies go in before
    // them. Each copy gets an id of its own.
    list.insert_entries(0, {list.entry_at(4), list.entry_at(3)});
    EXPECT_EQ(titles(), L"bzaxyzb");
    EXPECT_NE(id_at(list, 0), id_at(list, 6));

    // An index beyond the end is cut to the end, here 7. Unlike the call above, this one keeps the
    // id of the record, so two rows now share it and a lookup finds the first, row 2.
    EXPECT_EQ(list.insert_entry(99, list.entry_at(2)), 7);
    EXPECT_EQ(*list.entry_at(7), *list.entry_at(2));
    EXPECT_EQ(list.find_entry(id_at(list, 7).c_str()), 2);

    // The list is appended to itself: the eight pointers must stay usable while it grows to
    // sixteen rows.
    list.add_entries(list.get_entries());
    EXPECT_EQ(titles(), L"bzaxyzbabzaxyzba");
}

TEST_F(playlist_editing, random_edits_agree_with_a_plain_vector) {
    // The fixed seed makes each run repeat the same edits, so a failing step can be reproduced.
    std::mt19937 random(7);
    std::vector<list_info> model;
    for (int step = 0; step < 3000; ++step) {
        int size = int(model.size());
        int row = size > 0 ? random() % size : 0;
        // Values 0 to 3 insert, with 0 appending; 4 to 6 remove and 7 swaps. Insertions are
        // slightly more frequent, so the list grows by about one row in eight steps. An empty list
        // gets 0, since there is no row to remove or swap.
        unsigned edit = size > 0 ? random() % 8 : 0;
        if (edit < 4) {
            list_info record{.length = double(step), .entry_id = std::to_wstring(step)};
            row = edit == 0 ? size : row;
            list.insert_entry(row, &record);
            model.insert(model.begin() + row, record);
        } else if (edit < 7) {
            ASSERT_TRUE(list.remove(model[row].entry_id.c_str()));
            model.erase(model.begin() + row);
        } else {
            ASSERT_TRUE(list.swap(row, size / 2));
            std::swap(model[row], model[size / 2]);
            // This is asked straight after the swap, before the loop below has looked up any other
            // row.
            ASSERT_EQ(list.locate_entry(model[row].entry_id.c_str()) - list.begin(), row);
        }

        double length = 0;
        for (int index = 0; index < int(model.size()); ++index) {
            ASSERT_EQ(list.entry_at(index)->entry_id, model[index].entry_id) << "step " << step;
            ASSERT_EQ(list.find_entry(model[index].entry_id.c_str()), index) << "step " << step;
            length += model[index].length;
        }
        ASSERT_EQ(list.count(), int(model.size()));
        // The lengths are whole numbers with a small sum, so the doubles add up exactly in
        // whatever order they are added or subtracted.
        ASSERT_EQ(list.total_length(), length);
    }
    EXPECT_FALSE(list.remove(L"unknown"));
    EXPECT_EQ(list.locate_entry(L"unknown"), list.end());
    EXPECT_FALSE(list.swap(-1, 0));
    EXPECT_EQ(list.entry_at(list.count()), nullptr);
}

TEST_F(playlist_editing, an_update_keeps_the_entry_and_its_id) {
    add_tracks(list, L"ab");
    list_info* entry = list.entry_at(1);
    std::wstring id = entry->entry_id;
    take_reports();

    // The id passed in is the entry's own text, while the new data carries an empty id. The update
    // must find the row and leave that id in place. The length changes from 90 + 90 to 90 + 10.
    list.update_entry(entry->entry_id.c_str(), {.length = 10, .path = L"C:\\n", .artist = L"new", .title = L"n"});
    list.update_entry(L"unknown", {});

    EXPECT_EQ(entry->display, L"new - n");
    EXPECT_EQ(list.find_entry(id.c_str()), 1);
    EXPECT_EQ(list.total_length(), 100);
    EXPECT_EQ(take_reports(), texts{L"updated n"});
}

TEST_F(playlist_editing, removed_entries_leave_the_queue_before_their_rows_go) {
    add_tracks(list, L"abc");
    main_player().queue_add({list.entry_at(1), list.entry_at(2), list.entry_at(1)}, &list);
    take_reports();

    EXPECT_TRUE(list.remove(list.entry_at(1)->entry_id.c_str()));
    // Both places of "b" leave the queue in one report, before the row is deleted. A queue that
    // still named the entry at that point would refer to a row about to vanish.
    EXPECT_EQ(take_reports(), (texts{L"queue [c]", L"deleted 1"}));
    list.clear();
    // Clearing works from the last row up, so the reported indexes are valid at the time of each
    // report.
    EXPECT_EQ(take_reports(), (texts{L"queue []", L"deleted 1", L"deleted 0"}));
}

TEST_F(playlist_editing, duplicates_and_missing_files_are_removed) {
    std::wstring file = toy_track(L"song");
    std::wstring gone = kit::temp_path(L"gone.zip");
    // Paths are compared without regard to case, so "b" repeats "a". In "member|archive" the part
    // after the bar has to exist: "d" stays, "e" goes. The disc track "f" is no file on disk and
    // is kept.
    add_records(list, {{.path = file, .title = L"a"},
                       {.path = upper_case(file), .title = L"b"},
                       {.path = gone, .title = L"c"},
                       {.path = L"member.mp3|" + file, .title = L"d"},
                       {.path = file + L"|" + gone, .title = L"e"},
                       {.path = L"cdda://01|00000000|D.cda", .title = L"f"}});
    take_reports();

    list.remove_duplicates();
    EXPECT_EQ(titles(), L"acdef");
    list.remove_missing();
    EXPECT_EQ(titles(), L"adf");
    // Indexes are those at the time of deletion: once "c" has left a c d e f, "e" is in row 2.
    EXPECT_EQ(take_reports(), (texts{L"queue []", L"deleted 1", L"queue []", L"deleted 1", L"deleted 2"}));
}

TEST_F(playlist_editing, each_key_sorts_without_regard_to_case) {
    main_player().set_title_format(L"%date%");
    add_records(
        list, {{.track = 2, .path = L"c", .artist = L"a", .title = L"1", .album = L"B", .date = L"b", .genre = L"가"},
               {.track = 1, .path = L"B", .artist = L"C", .title = L"2", .album = L"c", .date = L"A", .genre = L""},
               {.track = 3, .path = L"a", .artist = L"b", .title = L"3", .album = L"a", .date = L"C", .genre = L"z"}});
    // Each sort starts from the result of the one before, which is why reverse, applied to 213,
    // gives 312. A comparison that minded case would put "C" before "a" and give 213 for the
    // artist.
    for (auto [key, order] : {std::pair{sort_key::path, L"321"},
                              {sort_key::artist, L"132"},
                              {sort_key::title, L"123"},
                              {sort_key::album, L"312"},
                              {sort_key::display, L"213"},
                              {sort_key::genre, L"231"},
                              {sort_key::format, L"213"},
                              {sort_key::reverse, L"312"}}) {
        take_reports();
        EXPECT_TRUE(list.sort(key, L"%track%"));
        EXPECT_EQ(titles(), order) << int(key);
        EXPECT_EQ(take_reports(), texts{L"sorted"});
    }
    // An empty format gives nothing to sort by: the call is refused and reports nothing.
    EXPECT_FALSE(list.sort(sort_key::format, L""));
    EXPECT_EQ(take_reports(), texts{});
}

TEST_F(playlist_editing, a_shuffle_loses_nothing_and_differs_each_time) {
    // With 26 letters, two equal shuffles are too unlikely to make the test fail by chance.
    const std::wstring letters = L"abcdefghijklmnopqrstuvwxyz";
    add_tracks(list, letters);
    list.sort(sort_key::shuffle, nullptr);
    std::wstring first = titles();
    list.sort(sort_key::title, nullptr);
    EXPECT_EQ(titles(), letters);
    list.sort(sort_key::shuffle, nullptr);
    EXPECT_NE(first, letters);
    EXPECT_NE(titles(), first);
}

TEST_F(playlist_editing, a_selection_is_sorted_among_its_rows_and_the_queue_keeps_its_tracks) {
    add_tracks(list, L"edcba");
    main_player().queue_add({list.entry_at(0)}, &list);

    // A single row leaves nothing to sort, so the call returns false.
    EXPECT_FALSE(list.sort_selection({3}, sort_key::title, nullptr));
    // Rows -1 and 5 do not exist and 2 is given twice; what remains is 0, 2 and 4. Their e, c, a
    // become a, c, e, while d and b stay where they are.
    EXPECT_TRUE(list.sort_selection({0, -1, 2, 2, 4, 5}, sort_key::title, nullptr));

    EXPECT_EQ(titles(), L"adcbe");
    std::vector<list_info*> queue;
    std::vector<playlist*> owners;
    main_player().get_queue(queue, owners);
    // The queue refers to the entry, not to its row: "e" is still queued although row 0 now holds
    // "a".
    EXPECT_EQ(titles_of(queue), L"e");
}

TEST_F(playlist_editing, a_search_looks_in_the_chosen_fields) {
    add_records(list, {{.path = L"C:\\LOVE.mp3", .title = L"p"},
                       {.artist = L"Beloved", .title = L"a"},
                       {.title = L"Love"},
                       {.title = L"b", .album = L"glove"},
                       {.title = L"g", .genre = L"love"}});
    // The genre is searched by none of the flags, so "g" is missing even with all four set. The
    // next two calls split them: the first and third cover path and title, the second and fourth
    // artist and album.
    EXPECT_EQ(titles_of(list.search(L"love", true, true, true, true)), L"paLoveb");
    EXPECT_EQ(titles_of(list.search(L"love", true, false, true, false)), L"pLove");
    EXPECT_EQ(titles_of(list.search(L"love", false, true, false, true)), L"ab");
    // An empty text matches nothing, not every row.
    EXPECT_EQ(titles_of(list.search(L"", true, true, true, true)), L"");
}

TEST_F(playlist_editing, a_folder_add_is_busy_until_its_last_file) {
    for (const wchar_t* name : {L"music\\b", L"music\\a", L"music\\more\\c"})
        toy_track(name);
    // The hook runs inside the report of each added file, so it sees the list in the middle of the
    // folder add, when sorting must be refused.
    when_track_added = [&] {
        EXPECT_TRUE(list.is_busy());
        EXPECT_FALSE(list.sort(sort_key::reverse, nullptr));
    };
    EXPECT_TRUE(list.add_folder(kit::temp_path(L"music").c_str(), L"toy;", true));
    // The files were created as b, a, more\c, so the order abc comes from the add itself, with the
    // subfolder after the files beside it.
    EXPECT_EQ(titles(), L"abc");
    EXPECT_FALSE(list.is_busy());
}

TEST_F(playlist_editing, a_list_may_be_removed_by_a_message_that_its_folder_add_dispatches) {
    for (const wchar_t* name : {L"music\\a", L"music\\b"})
        toy_track(name);
    when_track_added = [] {
        // The callback ends its own timer first, so it runs once. It then removes the list whose
        // folder add is still on the stack.
        SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) CALLBACK {
            KillTimer(nullptr, timer);
            main_player().remove_all_playlists();
        });
        // Waits until the timer message is due without dispatching it, so that the folder add is
        // the one to deliver it.
        while (!HIWORD(GetQueueStatus(QS_TIMER)))
            Sleep(1);
    };
    list.add_folder(kit::temp_path(L"music").c_str(), L"toy;", false);
    // Only "a" was added: the add must stop once its list is gone. From here on the reference to
    // the list must not be used.
    EXPECT_EQ(take_reports(), (texts{L"added a", L"deleted list 기본 재생 목록", L"queue []", L"deleted 0"}));
}

} // namespace
