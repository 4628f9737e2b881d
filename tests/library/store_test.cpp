// The store: its file, its changes by path and the paths it gives relative to the watched folders.
#include "tests/library/library_support.h"

#include "tests/kit/desktop.h"
#include "tests/kit/judges.h"

#include <optional>

namespace {

// The values differ from one another where they could be mixed up, such as the two gains and the
// two peaks, so a swapped pair of attributes would show. The path and title hold characters that
// XML must escape.
list_info full_record() {
    list_info record;
    record.path = L"C:\\음악\\Tom & Jerry <live>.mp3";
    record.artist = L"여러 가수";
    // The space after `\x07` ends the escape: a hex digit in its place would be read as part of
    // the character's number.
    record.title = std::wstring(L"bell\x07 & \"quote\"");
    record.album = L"앨범";
    record.genre = L"Rock";
    record.date = L"1999";
    record.track = 3;
    record.samplerate = 44100;
    record.channels = 2;
    record.bitrate = 320;
    record.length = 215.5;
    record.track_gain = -6.12;
    record.track_peak = 0.98;
    record.album_gain = -5.5;
    record.album_peak = 1.0;
    record.subtrack = true;
    return record;
}

// A store loaded from a file of these entries, each "path" element given its attributes as written.
struct loaded_store {
    // The journal is attached after the load, so it holds only what the test itself causes.
    explicit loaded_store(const std::string& xml) {
        kit::write_file(file, xml);
        store.load(file);
        store.add_listener(&heard);
    }

    std::wstring file = kit::temp_path(L"library\\library.xml");
    library_store store;
    journal heard;
};

// Reads from the first entry only. XPath turns a missing attribute into the empty text, so absent
// and empty look the same here.
std::string attribute(const std::wstring& file, const std::string& name) {
    return kit::xmllint::xpath(file, "string(/library/file/path[1]/@" + name + ")");
}

TEST(library_store, writes_every_field_as_xml_that_reads_back_the_same) {
    loaded_store library(library_xml({L"C:\\음악"}, {{L"C:\\old.mp3", ""}}));
    // An update finds its entry by path and so cannot change that path to another. The entry is
    // therefore renamed to a plain path, filled under that path, and renamed again to the one with
    // the special characters.
    library.store.rename_entry(L"C:\\old.mp3", L"C:\\new.mp3");
    list_info record = full_record();
    record.path = L"C:\\new.mp3";
    library.store.update_entry(record, true);
    library.store.rename_entry(L"C:\\new.mp3", full_record().path.c_str());
    ASSERT_TRUE(library.store.save());

    ASSERT_TRUE(kit::xmllint::accepts(library.file));
    EXPECT_EQ(attribute(library.file, "track"), "3");
    // Fractions are written with six decimals, so 215.5 becomes 215.500000.
    EXPECT_EQ(attribute(library.file, "length"), "215.500000");
    EXPECT_EQ(attribute(library.file, "replaygain_track_gain"), "-6.120000");
    EXPECT_EQ(attribute(library.file, "subtrack"), "1");
    // The `date` field is stored under the attribute name "year".
    EXPECT_EQ(attribute(library.file, "year"), "1999");
    EXPECT_EQ(kit::xmllint::xpath(library.file, "string(/library/file/path[1])"), to_utf8(full_record().path));
    EXPECT_EQ(kit::xmllint::xpath(library.file, "string(/library/folder/path)"), "C:\\음악");

    // A second store knows only what the file holds, so equality here proves the whole way out and
    // back.
    library_store again;
    again.load(library.file);
    std::vector<list_info> entries;
    again.get_entries(entries);
    list_info expected = full_record();
    expected.title = L"bell & \"quote\""; // XML cannot hold the control character
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], expected);
    EXPECT_EQ(again.get_watched_folders(), texts{L"C:\\음악"});
}

TEST(library_store, reads_names_in_any_case_and_writes_back_what_it_does_not_know) {
    loaded_store library("<LIBRARY><Folder><PATH>C:\\Music</PATH><path/><other>in folder</other></Folder>"
                         "<FILE><Path SubTrack='2' TRACK='7' Length='1.5' odd='0'>C:\\Music\\a.mp3</Path><path/>"
                         "<note>between</note><path subtrack='0' track='x'>C:\\b.mp3</path></FILE>"
                         "<comment kind='hand'>keep <b>me</b></comment></LIBRARY>");
    std::vector<list_info> entries;
    library.store.get_entries(entries);
    // The two empty path elements give neither an entry nor a watched folder.
    ASSERT_EQ(paths_of(entries), (texts{L"C:\\Music\\a.mp3", L"C:\\b.mp3"}));
    EXPECT_EQ(library.store.get_watched_folders(), texts{L"C:\\Music"});
    // An attribute of an unknown name counts as "subtrack", and comes last here.
    EXPECT_EQ(std::tuple(entries[0].subtrack, entries[0].track, entries[0].length), std::tuple(false, 7, 1.5));
    // A track that is no number, here "x", reads as 0.
    EXPECT_EQ(std::tuple(entries[1].subtrack, entries[1].track), std::tuple(false, 0));

    // Without this mark the save would write nothing, since no entry has changed.
    library.store.set_modified();
    ASSERT_TRUE(library.store.save());
    ASSERT_TRUE(kit::xmllint::accepts(library.file));
    // XPath names are case-sensitive, so these expressions also show that the known elements are
    // written in lower case. The count of 2 shows that the empty path element is not written back.
    for (auto [expression, value] : {std::pair{"count(/library/file/path)", "2"},
                                     {"string(/library/comment/@kind)", "hand"},
                                     {"string(/library/comment/b)", "me"},
                                     {"string(/library/file/note)", "between"},
                                     {"string(/library/folder/other)", "in folder"}})
        EXPECT_EQ(kit::xmllint::xpath(library.file, expression), value) << expression;
}

TEST(library_store, sets_a_damaged_file_aside_and_keeps_the_entries_before_the_damage) {
    std::string damaged = library_xml({}, {{L"C:\\a.mp3", "title='a'"}, {L"C:\\b.mp3", "title='b'"}});
    // The cut runs to the end of the text, so the file has a raw control character in an attribute
    // and also lacks its closing library tag.
    damaged.replace(damaged.find("</file>"), std::string::npos, "<path title='\x01'>C:\\c.mp3</path></file>");
    loaded_store library(damaged);
    EXPECT_EQ(paths_of(library.store), (texts{L"C:\\a.mp3", L"C:\\b.mp3"}));

    // No entry was changed, yet the file must now be well-formed again: it holds the two entries
    // read before the damage, while the damaged bytes stand unaltered in the ".broken" file.
    ASSERT_TRUE(library.store.save());
    EXPECT_EQ(kit::read_file(library.file + L".broken"), damaged);
    ASSERT_TRUE(kit::xmllint::accepts(library.file));
    EXPECT_EQ(kit::xmllint::xpath(library.file, "count(/library/file/path)"), "2");
}

TEST(library_store, writes_nothing_when_nothing_changed_and_says_when_it_cannot_write) {
    std::wstring missing = kit::temp_path(L"none\\library.xml");
    library_store store;
    // Loading a file that does not exist leaves a usable, unchanged store, whose save succeeds
    // without creating anything.
    store.load(missing);
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(kit::exists(missing));

    loaded_store library(library_xml({}, {{L"C:\\a.mp3", ""}}));
    std::string before = kit::read_file(library.file);
    library.store.remove(L"C:\\a.mp3");
    // The read-only attribute makes the write fail. It is set after the removal, so there is a
    // change waiting to be written.
    SetFileAttributesW(library.file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(library.store.save());
    EXPECT_EQ(kit::read_file(library.file), before);
    // The same save succeeds once the file can be written, which it could not do if the failed
    // attempt had cleared the mark of a change.
    SetFileAttributesW(library.file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(library.store.save()) << "the change is still to be written";
    EXPECT_EQ(kit::xmllint::xpath(library.file, "count(//file/path)"), "0");
}

TEST(library_store, changes_reach_the_first_entry_of_a_path_in_any_case_and_are_heard) {
    loaded_store library(
        library_xml({}, {{L"C:\\A.mp3", "title='a'"}, {L"C:\\b.mp3", "title='b'"}, {L"C:\\z.mp3", "title='z'"}}));
    list_info changed = list_info{.path = L"c:\\a.MP3", .title = L"새 제목"};
    // The entry takes over the spelling of the update's path, so the later removal is reported as
    // c:\a.MP3 and not as C:\A.mp3.
    library.store.update_entry(changed, true);
    // An update of an unknown path adds no entry and reports nothing.
    library.store.update_entry(list_info{.path = L"C:\\unknown.mp3"}, true);
    // The report names the old path as it was stored, C:\b.mp3, not as the caller spelled it.
    library.store.rename_entry(L"C:\\B.MP3", L"C:\\c.mp3");
    // The copy goes to the end of the list even though an entry of that path, in other case,
    // exists. Two entries now share the path, and the removal that follows takes the first of them
    // and leaves the copy.
    library.store.copy_entry(L"C:\\c.mp3", L"c:\\A.mp3");
    library.store.remove(L"C:\\a.mp3");
    library.store.remove(L"C:\\none.mp3");
    library.store.rename_entry(L"C:\\none.mp3", L"C:\\x.mp3");

    EXPECT_EQ(library.heard.take(), (texts{L"updated c:\\a.MP3 새 제목", L"renamed C:\\b.mp3 C:\\c.mp3",
                                           L"copied C:\\c.mp3 c:\\A.mp3", L"removed c:\\a.MP3"}));
    EXPECT_EQ(paths_of(library.store), (texts{L"C:\\c.mp3", L"C:\\z.mp3", L"c:\\A.mp3"}));
    library.store.remove(L"C:\\A.MP3");
    EXPECT_EQ(paths_of(library.store), (texts{L"C:\\c.mp3", L"C:\\z.mp3"}));

    library.store.refresh_all();
    // The journal was emptied by the earlier take, so it holds just the second removal and one
    // update for each entry that remains.
    EXPECT_EQ(library.heard.take(), (texts{L"removed c:\\A.mp3", L"updated C:\\c.mp3 b", L"updated C:\\z.mp3 z"}));
    ASSERT_TRUE(library.store.save());
    library_store again;
    again.load(library.file);
    EXPECT_EQ(paths_of(again), (texts{L"C:\\c.mp3", L"C:\\z.mp3"}));
}

TEST(library_store, gives_paths_relative_to_the_folder_that_holds_them_as_a_whole) {
    struct row {
        texts folders;
        std::wstring path;
        // No value means that no watched folder holds the path, which differs from an empty
        // relative path.
        std::optional<std::wstring> relative;
    };
    // With one watched folder the result starts below it; with two, the folder's own name comes
    // first to tell them apart, so C:\Music\Rock\a.mp3 gives Rock\a.mp3 or Music\Rock\a.mp3. Of a
    // path with a bar, the part after the bar is looked up. C:\Musical must not match C:\Music,
    // although the text begins the same.
    const row rows[] = {
        {{L"C:\\Music"}, L"C:\\Music\\Rock\\a.mp3", L"Rock\\a.mp3"},
        {{L"C:\\Music"}, L"c:\\MUSIC\\a.mp3", L"a.mp3"},
        {{L"C:\\Music\\"}, L"C:\\Music\\a.mp3", L"a.mp3"},
        {{L"C:\\Music"}, L"C:\\Musical\\a.mp3", std::nullopt},
        {{L"C:\\Music"}, L"C:\\Music", std::nullopt},
        {{L"C:\\Music"}, L"", std::nullopt},
        {{L"C:\\Music"}, L"02|C:\\Music\\cd\\album.cue", L"cd\\album.cue"},
        {{L"C:\\Music", L"D:\\Songs"}, L"C:\\Music\\Rock\\a.mp3", L"Music\\Rock\\a.mp3"},
        {{L"C:\\Music", L"D:\\Songs"}, L"member.mp3|D:\\Songs\\a.zip", L"Songs\\a.zip"},
        {{L"C:\\Music", L"D:\\Songs"}, L"E:\\b.mp3", std::nullopt},
        {{}, L"C:\\Music\\a.mp3", std::nullopt},
    };
    for (const row& each : rows) {
        loaded_store library(library_xml(each.folders, {}));
        EXPECT_EQ(library.store.get_relative_path(list_info{.path = each.path}), each.relative) << to_utf8(each.path);
    }
}

TEST(library_store, is_the_library_of_the_program_and_keeps_its_file_from_run_to_run) {
    {
        // The run ends with this block: destroying `program` is what makes the library write its
        // changes. The file is therefore looked at only after the closing brace.
        kit::loaded_libraries program(kit::stage::initialised);
        EXPECT_TRUE(kit::exists(kit::program_path(L"library")));
        EXPECT_TRUE(paths_of(*core::get_library()).empty());
    }
    EXPECT_FALSE(kit::exists(library_file())) << "nothing changed";

    kit::write_file(library_file(), library_xml({}, {{L"C:\\a.mp3", "title='a'"}}));
    {
        kit::loaded_libraries program(kit::stage::initialised);
        // Nothing is saved here by hand, so the new path reaches the file only through the end of
        // the run.
        core::get_library()->rename_entry(L"C:\\a.mp3", L"C:\\b.mp3");
    }
    std::string renamed = kit::read_file(library_file());
    SetFileAttributesW(library_file().c_str(), FILE_ATTRIBUTE_READONLY); // an attempt to write would fail the run
    {
        kit::loaded_libraries program(kit::stage::initialised);
        EXPECT_EQ(paths_of(*core::get_library()), texts{L"C:\\b.mp3"});
    }
    SetFileAttributesW(library_file().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(kit::read_file(library_file()), renamed);
}

TEST(library_store, says_at_exit_that_it_could_not_write_and_leaves_the_old_file) {
    std::string stored = library_xml({}, {{L"C:\\a.mp3", "title='a'"}});
    kit::write_file(library_file(), stored);
    // Held in an optional so that the run can be ended inside the lambda below, where the message
    // is expected, and not at the end of the test.
    std::optional<kit::loaded_libraries> program(std::in_place, kit::stage::initialised);
    core::get_library()->remove(L"C:\\a.mp3");
    // Set after the start, so the library has loaded normally and only its write at exit fails.
    SetFileAttributesW(library_file().c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_EQ(kit::message_shown_by([&] { program.reset(); }), L"라이브러리를 저장하지 못했습니다");
    EXPECT_EQ(kit::read_file(library_file()), stored);
    SetFileAttributesW(library_file().c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
