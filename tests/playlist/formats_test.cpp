// Reading and writing playlist files.
#include "tests/playlist/support.h"

#include "common/core/paths.h"
#include "contracts/file_type_record.h"
#include "contracts/playlist_reader.h"
#include "playlist/formats/entry_paths.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"

#include <psapi.h>

#include <cstdio>
#include <optional>

namespace {

// Each entry as "path" or "path <title>"; nothing when no reader takes the list.
std::optional<texts> listed_in(const std::wstring& path) {
    std::vector<list_info> entries;
    // A false result becomes nullopt, which keeps a refused list apart from one that was read and
    // is empty: in the table of foreign lists a.txt expects nullopt and empty.m3u an empty texts.
    if (!find_component<playlist_reader>([&](playlist_reader& reader) { return reader.read(path.c_str(), entries); }))
        return std::nullopt;
    texts lines;
    // An entry without a title gives the bare path, so an expected bare path also proves that the
    // reader found no title.
    for (const list_info& entry : entries)
        lines.push_back(entry.title.empty() ? entry.path : entry.path + L" <" + entry.title + L">");
    return lines;
}

// Goes through core::add_file rather than straight to a reader and hands back whole records, which
// tests can compare with ==. The result of add_file is dropped, so a failure shows only in the
// tracks; tests that index the vector therefore assert its size first.
std::vector<list_info> tracks_in(const std::wstring& path) {
    std::vector<list_info> tracks;
    core::add_file(path.c_str(), tracks);
    return tracks;
}

// What Notepad saves as "Unicode" ("utf-16-le") and "Unicode big endian" ("utf-16-be"), as Python writes it.
std::string utf16_file(const std::wstring& text, const char* codec) {
    const std::wstring path = kit::temp_path(L"utf-16.txt");
    // The doubled backslash leaves the escape to Python, which writes the byte order mark as the
    // first character; the codecs utf-16-le and utf-16-be add none themselves. newline='' keeps
    // the line ends as the caller gave them, CRLF or LF, where text mode could otherwise translate
    // them.
    kit::python("open(sys.argv[1], 'w', encoding=sys.argv[3], newline='').write('\\ufeff' + sys.argv[2])",
                {path, to_utf8(text), codec});
    // The caller gets the encoded bytes, not the path, and writes them under the name that its
    // case needs.
    return kit::read_file(path);
}

// Makes *.toy a kind of audio file for this test program. As an object at namespace scope it is
// constructed before the tests run.
file_type_registrar toy_type(file_type::audio, L"Toy", L"*.toy");

// gtest constructs a new fixture for each test. Members are initialised in the order of their
// declaration, so libraries is constructed before active_list() is called, and it is destroyed
// after the members below it.
struct playlist_files : testing::Test {
    // Tests use this both to write a file next to the list and to spell the path that a relative
    // entry should resolve to.
    std::wstring beside(const std::wstring& name) { return join_path(folder, name); }

    kit::loaded_libraries libraries{kit::stage::started};
    playlist& list = active_list();
    // The Hangul of the name fits code page 949 and the emoji does not, so an absolute path
    // through this folder cannot be written in that code page. Lists saved here in the code page
    // can therefore name neighbouring files only by relative paths.
    std::wstring folder = kit::temp_folder(L"목록 🎵");
};

// A null in the last column means that the path must come back unchanged. From D:\Lists\Rock to
// d:\Music\a.mp3 the way climbs two folders, and the letter case of the drive makes no difference.
// For \\nas\music\lists the share \\nas\music is the root, so one step up reaches a.mp3, while
// nothing leads from \\nas\lists to the share music. A track in an archive and a network address
// are left whole too.
TEST(entry_paths, are_relative_only_within_a_drive_or_share) {
    const struct {
        const wchar_t* folder;
        const wchar_t* path;
        const wchar_t* written;
    } cases[] = {
        {LR"(D:\Lists\Rock)", LR"(d:\Music\a.mp3)", LR"(..\..\Music\a.mp3)"},
        {LR"(D:\Lists)", LR"(D:\LISTS\b.mp3)", L"b.mp3"},
        {L"D:", LR"(D:\Music\a.mp3)", LR"(Music\a.mp3)"},
        {LR"(D:\Lists)", LR"(D:\Lists\#1.mp3)", LR"(.\#1.mp3)"},
        {LR"(\\nas\music\lists)", LR"(\\nas\music\a.mp3)", LR"(..\a.mp3)"},
        {LR"(\\nas\lists)", LR"(\\nas\music\a.mp3)", nullptr},
        {LR"(D:\Lists)", LR"(E:\x.mp3)", nullptr},
        {LR"(D:\Lists)", LR"(a.mp3|D:\Lists\a.zip)", nullptr},
        {LR"(D:\Lists)", L"http://radio.invalid/", nullptr},
    };
    for (auto [folder, path, written] : cases)
        EXPECT_EQ(make_relative_path(folder, path), written ? written : path);
}

TEST_F(playlist_files, every_format_brings_back_every_name_to_its_own_file) {
    // The names differ in what they need: Hangul alone, Latin letters with Æ and ø, kanji and ü,
    // an emoji outside the basic plane, and, in the list's own folder, a name that starts with #,
    // which an M3U reader would take for a comment if it stood bare on its line.
    for (const wchar_t* name : {L"음악\\첫 곡", L"음악\\둘째 Ærø", L"음악\\셋째 日本 ü", L"음악\\넷 🎵", L"목록 🎵\\#1"})
        ASSERT_TRUE(list.add(toy_track(name).c_str()));
    // Added last, which the replacement of the last title below relies on. The & has to survive
    // the XML of the own format, and the = the key=value lines of PLS.
    ASSERT_TRUE(list.add(L"http://radio.invalid/?a=1&b=2"));
    const texts paths = column(list, &list_info::path), titles = column(list, &list_info::title);

    // M3U8 in capitals checks that the format is chosen without regard to letter case.
    for (const wchar_t* name : {L"a.vpl", L"a.M3U8", L"a.m3u", L"a.pls"}) {
        ASSERT_TRUE(list.save(beside(name).c_str()));
        playlist& again = *core::get_player(false)->add_playlist(name, true);
        ASSERT_TRUE(again.add(beside(name).c_str()));
        // Lists hold relative entries, so a path may come back with .. in it; full_path brings it
        // to the form of the original. Addresses are left out, as they are no file paths.
        texts read_back = column(again, &list_info::path);
        for (std::wstring& path : read_back)
            path = is_network_address(path) ? path : full_path(path);
        EXPECT_EQ(read_back, paths) << name;
        // A file's title is what the file holds; PLS keeps the radio's title.
        texts read_titles = column(again, &list_info::title);
        // Only the last title, the radio's, is taken from the original. The sizes are compared
        // first, so that a list with lost rows fails in the comparison below and back() is not
        // called on an empty vector.
        if (read_titles.size() == titles.size())
            read_titles.back() = titles.back();
        EXPECT_EQ(read_titles, titles) << name;
    }
}

TEST_F(playlist_files, the_text_formats_are_written_as_other_programs_expect) {
    // Saved titles follow this format. With %title% alone they are the bare title field, so the
    // expected bytes need no artist or default format.
    main_player().set_title_format(L"%title%");
    // The carriage return in the title must become a blank: written as it is, it would end the
    // line, and File9=x would be read as an entry of its own. The length 215.9 is cut to 215, not
    // rounded, and the address, with length 0 and no title, gets Length2=-1 and no Title2 line.
    add_records(list, {{.length = 215.9, .path = beside(L"한.mp3"), .title = L"one\rFile9=x"},
                       {.length = 0, .path = L"mms://radio.invalid/"}});
    // The bytes C7 D1 are the syllable of the file name in code page 949. M3U and PLS are written
    // in the code page without a mark, M3U8 in UTF-8 with one, and the track appears as a bare
    // name since it lies beside the list.
    for (auto [name, bytes] :
         {std::pair{L"a.m3u", "\xC7\xD1.mp3\r\nmms://radio.invalid/\r\n"},
          {L"a.m3u8", "\xEF\xBB\xBF한.mp3\r\nmms://radio.invalid/\r\n"},
          {L"a.pls", "[playlist]\r\nNumberOfEntries=2\r\nFile1=\xC7\xD1.mp3\r\nTitle1=one File9=x\r\nLength1=215\r\n"
                     "File2=mms://radio.invalid/\r\nLength2=-1\r\nVersion=2\r\n"}}) {
        ASSERT_TRUE(list.save(beside(name).c_str()));
        // Compares bytes, not parsed entries, so a changed line end, key order or mark shows here
        // even if our own readers would accept it.
        EXPECT_EQ(kit::read_file(beside(name)), bytes);
    }
}

// The encoding is chosen for the whole file, by what would stand in it. With the emoji only in the
// title, PLS turns to UTF-8 while M3U, which holds only the path, keeps the bytes C7 D1; once a
// path has an emoji too, M3U changes as well.
TEST_F(playlist_files, a_list_that_the_code_page_cannot_hold_is_written_in_utf8_for_every_reader) {
    main_player().set_title_format(L"%title%");
    add_records(list, {{.length = 1, .path = beside(L"한.mp3"), .title = L"🎵 곡"}});
    // Only a title is beyond the code page: M3U has no titles and stays as it was.
    const std::string pls_head = "[playlist]\r\nNumberOfEntries=1\r\nFile1=한.mp3\r\nTitle1=🎵 곡\r\nLength1=1\r\n";
    for (auto [name, bytes] :
         {std::pair{L"a.m3u", std::string("\xC7\xD1.mp3\r\n")}, {L"a.pls", pls_head + "Version=2\r\n"}}) {
        ASSERT_TRUE(list.save(beside(name).c_str()));
        EXPECT_EQ(kit::read_file(beside(name)), bytes);
    }

    // The second record joins the first, so both files now have two entries, and the first path,
    // which the code page could hold, is written in UTF-8 too.
    add_records(list, {{.length = 2, .path = beside(L"넷 🎵.mp3"), .title = L"넷"}});
    ASSERT_TRUE(list.save(beside(L"a.m3u").c_str()));
    ASSERT_TRUE(list.save(beside(L"a.pls").c_str()));
    EXPECT_EQ(kit::read_file(beside(L"a.m3u")), std::string(utf8_bom) + "한.mp3\r\n넷 🎵.mp3\r\n");
    // utf-8-sig drops a leading mark, so Python sees the two names without it.
    EXPECT_EQ(kit::python("print(open(sys.argv[1], encoding='utf-8-sig').read().splitlines())", {beside(L"a.m3u")}),
              "['한.mp3', '넷 🎵.mp3']");
    // Read as plain utf-8, which keeps a mark as a character: configparser would then find no
    // section header on the first line and raise an error. PLS in UTF-8 therefore has to do
    // without the mark that M3U gets. Interpolation is off so that a % in a value would stay as it
    // is.
    EXPECT_EQ(kit::python("import configparser\n"
                          "c = configparser.ConfigParser(interpolation=None)\n"
                          "c.read(sys.argv[1], encoding='utf-8')\n"
                          "print([c['playlist'][key] for key in ('File1', 'Title1', 'File2', 'Title2')])",
                          {beside(L"a.pls")}),
              "['한.mp3', '🎵 곡', '넷 🎵.mp3', '넷']");
}

// The file is judged three ways: xmllint checks that it is well formed, Python reads the raw
// attributes, and the player's own reading must give back equal records.
TEST_F(playlist_files, the_own_format_keeps_every_field_whole) {
    main_player().set_title_format(L"%title%");
    // The values are given by position, so they follow the order of the fields in list_info; a
    // field inserted there shifts those after it. Besides a value of 3000 characters the texts
    // hold what XML treats specially: quotation marks, angle brackets, &, and a tab and a line
    // end, which a parser turns into blanks in an attribute unless they are written as character
    // references.
    list_info full{215.36,
                   2,
                   44100,
                   320,
                   7,
                   -6.5,
                   0.98,
                   1.25,
                   0.5,
                   true,
                   kit::temp_path(L"음악\\a&b.mp3"),
                   L"<\"🎸\">",
                   std::wstring(3000, L'가'),
                   L"<\"🎸\">",
                   L"tab\tline\n",
                   L"1999",
                   L"R&B"};
    // The part before the | is the track inside the archive, the part after it the archive. Both
    // have to come back unchanged.
    list_info in_archive{.path = L"dir\\a.mp3|C:\\a.zip", .display = L"m", .title = L"m"};
    // The second record is empty. The fourth has control characters that XML 1.0 allows in no
    // form, not even as references, so they have to be dropped for the file to stay well formed.
    add_records(list, {full, {}, in_archive, {.path = L"C:\\c.mp3", .artist = L"bell\a\x01"}});
    std::wstring file = beside(L"a.vpl");
    ASSERT_TRUE(list.save(file.c_str()));

    EXPECT_EQ(kit::run({"xmllint", "--noout", file}).exit_code, 0);
    // Unpacking into four names also fails if a record gets no element. The attribute names print
    // in the order of the file, and time has six decimals. The empty record prints {} because it
    // has no attributes, and the track of the third is there but empty, since a missing one would
    // print None.
    EXPECT_EQ(kit::python("import xml.etree.ElementTree as E\n"
                          "a, b, c, d = E.parse(sys.argv[1]).getroot()\n"
                          "print(*a.attrib, a.get('path'), a.get('time'), b.attrib, repr(c.get('track')))",
                          {file}),
              "path subtrack display time channel bitrate samplerate artist title track album genre date track_gain "
              "track_peak album_gain album_peak ..\\음악\\a&b.mp3 215.360000 {} ''");
    std::vector<list_info> tracks = tracks_in(file);
    // Three of the four: the record without a path is written but gives no track when read, so the
    // bell record has the index 2.
    ASSERT_EQ(tracks.size(), 3u);
    // Equality with the original covers the path too: it stands in the file as a relative one and
    // must come back absolute.
    EXPECT_EQ(tracks[0], full);
    EXPECT_EQ(tracks[1], in_archive);
    EXPECT_EQ(tracks[2].artist, L"bell");
}

// A stored 0 has always meant a track without a gain, and still does; a gain of 0 dB that a tag gave stays a gain.
TEST_F(playlist_files, the_own_format_keeps_a_gain_of_0_db_apart_from_none) {
    // One record has just a track gain, the other just an album gain, so a reader that mixed up
    // the two attributes or filled in both would fail.
    add_records(list, {{.track_gain = list_info::gain_of(0.0), .path = L"C:\\tagged.mp3"},
                       {.album_gain = list_info::gain_of(0.0), .path = L"C:\\album.mp3"}});
    ASSERT_TRUE(list.save(beside(L"a.vpl").c_str()));
    // The 0.000000 in this file must be read as no gain, so a saved gain of 0 dB needs a form that
    // the reader can tell from it.
    kit::write_file(beside(L"old.vpl"), R"(<playlist><file path="C:\old.mp3" track_gain="0.000000"/></playlist>)");

    const std::vector<list_info> saved = tracks_in(beside(L"a.vpl")), old = tracks_in(beside(L"old.vpl"));
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_TRUE(list_info::has_gain(saved[0].track_gain));
    EXPECT_FALSE(list_info::has_gain(saved[0].album_gain));
    EXPECT_FALSE(list_info::has_gain(saved[1].track_gain));
    EXPECT_TRUE(list_info::has_gain(saved[1].album_gain));
    EXPECT_FALSE(list_info::has_gain(old[0].track_gain));
}

TEST_F(playlist_files, older_files_of_the_own_format_are_read) {
    // Attribute names count in any letter case, and Jenre is read as the genre; element names do
    // not, so the File with a capital is passed over. Only the first group gives tracks. filename
    // serves as the display text of a, while b, which has both, shows display. A time that is no
    // number leaves the default, an unknown attribute is ignored, subtrack 2 becomes true and 3/12
    // becomes track 3.
    kit::write_file(beside(L"old.IPL"), R"(<list><group>
        <file PATH="C:\a.mp3" Jenre="rock" filename="old" subtrack="2" time="none" unknown="1"/>
        <!-- between --><File path="C:\wrong case.mp3"/>
        <file path="C:\b.mp3" filename="old" display="new" track="3/12"/>
        </group><group><file path="C:\other group.mp3"/></group></list>)");
    // Fields not named here keep their defaults, so the comparison also shows that nothing else
    // was read into the records.
    EXPECT_EQ(tracks_in(beside(L"old.IPL")),
              (std::vector<list_info>{{.subtrack = true, .path = L"C:\\a.mp3", .display = L"old", .genre = L"rock"},
                                      {.track = 3, .path = L"C:\\b.mp3", .display = L"new"}}));
}

TEST_F(playlist_files, a_save_that_fails_says_so_and_spares_the_old_file) {
    add_tracks(list, L"a");
    for (std::wstring name : {L"a.vpl", L"a.pls", L"a.m3u", L"a.m3u8", L"a.txt"}) {
        // The content is written before the attribute is set, since a read-only file could not be
        // overwritten.
        kit::write_file(beside(name), "<old/>");
        // The four list formats have to fail at the read-only attribute. a.txt stays writable, so
        // there the refusal has to come from the extension.
        SetFileAttributesW(beside(name).c_str(), name == L"a.txt" ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY);
        EXPECT_FALSE(list.save(beside(name).c_str())) << name;
        EXPECT_FALSE(list.save(beside(L"no folder\\" + name).c_str())) << name;
        EXPECT_EQ(kit::read_file(beside(name)), "<old/>");
    }
    // One name for each of the five files written above: a failed save may leave no temporary file
    // behind.
    EXPECT_EQ(kit::names_in(folder).size(), 5u);
}

TEST_F(playlist_files, a_file_of_the_own_format_that_does_not_parse_is_set_aside) {
    // Breaks off inside the second element, after a first one that is complete; even so add() must
    // return false.
    kit::write_file(beside(L"mini.vpl"), "<playlist><file path='a'/><fi");
    EXPECT_FALSE(list.add(beside(L"mini.vpl").c_str()));
    // The second save replaces a file that parses, and the folder must still hold just one file
    // that was set aside.
    for (int time = 0; time < 2; ++time)
        EXPECT_TRUE(list.save(beside(L"mini.vpl").c_str()));
    EXPECT_EQ(kit::names_in(folder), (texts{L"mini.vpl", L"mini.vpl.broken"}));
}

// M3U cases: blank lines and lines with # give nothing, blanks at the end of a line are cut, and a
// relative entry is joined to the list's folder; for m.mp3|e.zip that applies to the archive after
// the |, not the track before it. The extension does not settle the encoding: code page bytes are
// read in an .m3u8 and UTF-8 without a mark in an .m3u. A file address becomes a path with its %20
// decoded, while an http address keeps it.
TEST_F(playlist_files, lists_of_other_programs_are_read) {
    // Longer than MAX_PATH, yet a line of 5000 characters is still an entry, unlike the line of 50
    // MiB in a later test. In unix.m3u it is also the last line and has no line end.
    const std::string long_name(5000, 'x');
    // PLS cases: entries come in the order of their numbers, so in holes.pls File1 precedes FILE3
    // although it stands later, and the File2 under [other] does not count. A value begins after
    // the first =, which keeps the ?a=b of the address. A count of 2147483647 with one entry gives
    // one. Without any section the keys are taken, but under [settings] alone the file is refused.
    const struct {
        const wchar_t* name;
        // A std::string, because UTF-16 bytes include zeros, at which a plain char pointer would
        // end.
        std::string bytes;
        std::optional<texts> entries;
    } cases[] = {
        {L"unix.m3u",
         "#EXTM3U\n#EXTINF:1,Title\n..\\a.mp3\n\n  \nsub/b.mp3 \nC:/c.mp3\n\\d.mp3\nm.mp3|e.zip\n" + long_name,
         texts{beside(L"..\\a.mp3"), beside(L"sub/b.mp3"), L"C:/c.mp3", L"\\d.mp3", L"m.mp3|" + beside(L"e.zip"),
               beside(from_utf8(long_name))}},
        {L"bom.m3u", "\xEF\xBB\xBF\r\nC:\\한.mp3\r\n", texts{L"C:\\한.mp3"}},
        {L"no bom.m3u8", "C:\\\xC7\xD1.mp3\r\n", texts{L"C:\\한.mp3"}},
        {L"utf-8.m3u", "#EXTM3U\r\nC:\\음악\\한.mp3\r\nC:\\Café.mp3\r\n", texts{L"C:\\음악\\한.mp3", L"C:\\Café.mp3"}},
        {L"empty.m3u", "", texts{}},
        {L"utf-16le.m3u", utf16_file(L"#EXTM3U\r\nC:\\음악\\한.mp3\r\n\r\n넷 🎵.mp3", "utf-16-le"),
         texts{L"C:\\음악\\한.mp3", beside(L"넷 🎵.mp3")}},
        {L"utf-16be.m3u8", utf16_file(L"C:\\Café.mp3\n#넷 🎵\n", "utf-16-be"), texts{L"C:\\Café.mp3"}},
        {L"addresses.m3u8",
         "#EXTM3U\nfile:///C:/a%20b.mp3\nFILE:///D:/%ED%95%9C/%F0%9F%8E%B5%25.mp3\nfile:///C:/음악/넷.mp3\n"
         "http://radio.invalid/a%20b\n",
         texts{L"C:\\a b.mp3", L"D:\\한\\🎵%.mp3", L"C:\\음악\\넷.mp3", L"http://radio.invalid/a%20b"}},
        {L"holes.pls",
         "[other]\nFile2=x\n[Playlist]\n; note\nFILE3 = c.mp3\ntitle3=\"Third\"\nFile1=http://h/?a=b\nFile4=d\n"
         "numberOfEntries=3\n",
         texts{L"http://h/?a=b", beside(L"c.mp3") + L" <Third>", beside(L"d")}},
        {L"boastful.pls", "\xEF\xBB\xBF[playlist]\nNumberOfEntries=2147483647\nFile1=C:\\한\n", texts{L"C:\\한"}},
        {L"utf-8.pls", "[playlist]\nNumberOfEntries=1\nFile1=C:\\음악\\한.mp3\nTitle1=첫 곡\n",
         texts{L"C:\\음악\\한.mp3 <첫 곡>"}},
        {L"cp949.pls", "[playlist]\nNumberOfEntries=1\nFile1=C:\\\xC7\xD1.mp3\n", texts{L"C:\\한.mp3"}},
        {L"utf-16be.pls", utf16_file(L"[playlist]\r\nNumberOfEntries=1\r\nFile1=C:\\🎵.mp3\r\n", "utf-16-be"),
         texts{L"C:\\🎵.mp3"}},
        {L"no count.pls", "[playlist]\nFile1=a.mp3\n", texts{beside(L"a.mp3")}},
        {L"no section.pls", "File1=a.mp3\n", texts{beside(L"a.mp3")}},
        {L"other section.pls", "[settings]\nFile1=a.mp3\n", std::nullopt},
        {L"a.wpl",
         "<smil><seq>\r\n<MEDIA SRC=\"C:\\노래 &amp; It&apos;s &#x1F3B8;.mp3\" tid=\"1\"/>\r\n"
         "<media src='R&B; \"b\".mp3'/>\r\n<media\r\nsrc=\"split.mp3\"/>\r\n</seq></smil>",
         texts{L"C:\\노래 & It's 🎸.mp3", beside(L"R&B; \"b\".mp3"), beside(L"split.mp3")}},
        {L"a.asx",
         "<ASX>\n<Entry><Ref HREF = \"mms://h/a?x=1&y=2&amp;z\" /></Entry>\n<ref href=\xC7\xD1.wma/>\n<ref>\n"
         "<ref href=\"late.wma\"/>",
         texts{L"mms://h/a?x=1&y=2&z", beside(L"한.wma"), beside(L"late.wma")}},
        {L"entryref.asx", "<asx><entry><ref href=\"a.mp3\"/></entry><EntryRef href=\"other.asx\"/></asx>",
         texts{beside(L"a.mp3"), beside(L"other.asx")}},
        {L"a.txt", "a.mp3", std::nullopt},
    };
    // WPL and ASX cases: names of elements and attributes match in any letter case, values may
    // stand in either kind of quotation marks or, in ASX, in none, and an & that starts no known
    // entity is kept, as in R&B; and x=1&y=2. A ref without href gives nothing here, and an
    // EntryRef gives the path of its list as a plain entry.
    for (const auto& [name, bytes, entries] : cases) {
        kit::write_file(beside(name), bytes);
        EXPECT_EQ(listed_in(beside(name)), entries) << name;
    }
    // A file that is not there gives the same result as a refused one.
    EXPECT_EQ(listed_in(beside(L"missing.m3u")), std::nullopt);
}

TEST_F(playlist_files, an_entry_that_names_a_folder_gives_the_tracks_in_and_below_it) {
    const std::wstring album = kit::temp_folder(L"앨범");
    for (const wchar_t* name : {L"앨범\\b", L"앨범\\a", L"앨범\\CD 2\\c"})
        toy_track(name);
    kit::write_file(join_path(album, L"notes.txt"), "not a track");
    // The second entry names a folder below the first, so its track c comes twice; the list does
    // not drop duplicates.
    kit::write_file(beside(L"folders.m3u8"), to_utf8(album + L"\r\n" + album + L"\\CD 2\r\n"));

    // Four rows come from two entries. C is U+0043 and a is U+0061, so CD 2\c precedes a and b;
    // the last c is from the second entry.
    ASSERT_TRUE(list.add(beside(L"folders.m3u8").c_str()));
    // In the order of their paths' characters, as a dropped folder gives them.
    EXPECT_EQ(column(list, &list_info::title), (texts{L"c", L"a", L"b", L"c"}));
    const list_report report = list.take_list_report();
    // The report counts the list's entries, not the rows: two named and two kept, though four
    // tracks were added.
    EXPECT_EQ(std::pair(report.kept, report.named), std::pair(2, 2));
}

TEST_F(playlist_files, an_asx_entry_plays_the_first_of_its_places_that_is_there_and_an_entryref_its_list) {
    const std::wstring a = toy_track(L"a"), b = toy_track(L"b"), c = toy_track(L"c");
    kit::write_file(beside(L"inner.asx"), to_utf8(L"<asx><entry><ref href=\"" + c + L"\"/></entry></asx>"));
    // The first entry has two refs, and the first of them points into a folder that does not
    // exist, so the second, a, has to be taken. ENTRYREF, in capitals, puts the entries of the
    // inner list in its own place, between a and b.
    kit::write_file(beside(L"outer.asx"), to_utf8(L"<asx><entry><ref href=\"없는 곳\\a.toy\"/><ref href=\"" + a +
                                                  L"\"/></entry>\n<ENTRYREF HREF=\"inner.asx\"/><entry><ref href=\"" +
                                                  b + L"\"/></entry></asx>"));

    ASSERT_TRUE(list.add(beside(L"outer.asx").c_str()));
    EXPECT_EQ(column(list, &list_info::title), (texts{L"a", L"c", L"b"}));
    // The place that was passed over does not count as a loss, since its entry still gave a: three
    // entries named, three kept.
    const list_report report = list.take_list_report();
    EXPECT_EQ(std::pair(report.kept, report.named), std::pair(3, 3));
}

TEST_F(playlist_files, each_entry_that_gives_no_row_is_named_once_with_the_count_of_all) {
    const std::wstring a = toy_track(L"a"), b = toy_track(L"b");
    // Three entries: one without an address, one whose track is there and one whose file is
    // missing.
    kit::write_file(beside(L"inner.asx"), to_utf8(L"<asx><entry><ref/></entry><entry><ref href=\"" + b +
                                                  L"\"/></entry><entry><ref href=\"gone.wma\"/></entry></asx>"));
    // Six entries in all: a, the three of inner.asx, missing.toy and outer.m3u8. The last names
    // the list itself; it has to be reported as unread rather than opened again, or reading would
    // not end.
    kit::write_file(beside(L"outer.m3u8"), to_utf8(a + L"\r\ninner.asx\r\nmissing.toy\r\nouter.m3u8\r\n"));
    kit::write_file(beside(L"empty.pls"), "[playlist]\r\nNumberOfEntries=1\r\nFile1=\r\n");

    ASSERT_TRUE(list.add(beside(L"outer.m3u8").c_str()));
    EXPECT_EQ(column(list, &list_info::title), (texts{L"a", L"b"}));
    const list_report report = list.take_list_report();
    EXPECT_EQ(std::pair(report.kept, report.named), std::pair(2, 6)) << "a nested list counts by its entries";
    // In the order of reading, so the two from the inner list come before missing.toy. An entry
    // without an address is shown by its own text, the others by their full path.
    EXPECT_EQ(report.first_unread,
              (texts{L"<ref/>", beside(L"gone.wma"), beside(L"missing.toy"), beside(L"outer.m3u8")}));

    // add() returns true though this list gives no row; the report is what tells of the loss.
    ASSERT_TRUE(list.add(beside(L"empty.pls").c_str()));
    // A plain track added in between must not clear the report that is still waiting.
    ASSERT_TRUE(list.add(a.c_str()));
    EXPECT_EQ(list.take_list_report().first_unread, texts{L"File1="}) << "the earlier report was taken";
    EXPECT_EQ(list.take_list_report().named, 0);
}

TEST_F(playlist_files, a_line_longer_than_any_path_is_skipped_without_being_held) {
    // Windows keeps this peak for the whole process and it never falls, so the difference of two
    // readings cannot be negative; it shows how far the reading went beyond the highest use so
    // far.
    auto peak_memory = [] {
        PROCESS_MEMORY_COUNTERS counters{};
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.PeakWorkingSetSize;
    };
    // Allocated before the first reading of the peak, so it does not count as use by the reader.
    const std::string megabyte(1 << 20, 'x');
    // The long line is either followed by CRLF and another entry, which must still be read, or cut
    // off by the end of the file.
    for (bool line_ends : {true, false}) {
        const std::wstring path = beside(line_ends ? L"long line.m3u" : L"long last line.m3u");
        // A piece at a time, so that the test holds no more of the line than the reader may.
        std::FILE* file = _wfopen(path.c_str(), L"wb");
        ASSERT_TRUE(file);
        std::fputs("C:\\a.mp3\r\n", file);
        // 50 pieces of 1 MiB without a break make one line of 50 MiB.
        for (int count = 0; count < 50; ++count)
            std::fwrite(megabyte.data(), 1, megabyte.size(), file);
        std::fputs(line_ends ? "\r\nC:\\b.mp3\r\n" : "", file);
        // Closing flushes the buffered rest, so the reader finds the whole file.
        std::fclose(file);

        const std::size_t before = peak_memory();
        const std::optional<texts> listed = listed_in(path);
        ASSERT_TRUE(listed);
        // Not compared whole: a long line would fill the report.
        EXPECT_TRUE(*listed == (line_ends ? texts{L"C:\\a.mp3", L"C:\\b.mp3"} : texts{L"C:\\a.mp3"}))
            << listed->size() << " paths";
        // The limit is 1 MiB for a line of 50 MiB, so a reader that collected the line before
        // dropping it would go far beyond it.
        EXPECT_LT(peak_memory() - before, 1u << 20) << "bytes more at the peak";
    }
}

TEST_F(playlist_files, a_fetched_list_resolves_against_its_address_and_yields_addresses_only) {
    // The path of a track that exists on this machine, so its absence from the result cannot be
    // put down to a missing file.
    std::string local = to_utf8(toy_track(L"private"));
    // The blank after each path in the comparisons makes them match the whole path of the request
    // line. Any other request gets a 404 with a page that is no list.
    kit::server radio([&](kit::connection& client) {
        std::string request = client.read_request();
        if (request.starts_with("GET /radio/all.m3u "))
            client.send(kit::http_response(
                "a.mp3\n/b.mp3\n..\\c.mp3\nlive.pls\n\\\\host\\share\\d.mp3\nfile:///C:/e\n" + local));
        else if (request.starts_with("GET /radio/live.pls "))
            client.send(kit::http_response("[playlist]\nNumberOfEntries=1\nFile1=live\nTitle1=Live\n"));
        else
            client.send(kit::http_response("<html>gone</html>", {}, "404 Not Found"));
    });
    // A file at a fixed path outside the test's folder, which must still have its content after
    // the three fetches below.
    kit::write_file(L"C:\\temp.m3u", "the user's own");

    // Of seven lines four give entries. a.mp3 resolves against /radio/, /b.mp3 against the root of
    // the server, and ..\c.mp3 climbs one level in spite of its backslash. The share, the file
    // address and the local path are dropped.
    EXPECT_EQ(listed_in(radio.url(L"/radio/all.m3u")), (texts{radio.url(L"/radio/a.mp3"), radio.url(L"/b.mp3"),
                                                              radio.url(L"/c.mp3"), radio.url(L"/radio/live.pls")}));
    EXPECT_EQ(listed_in(radio.url(L"/radio/live.pls")), texts{radio.url(L"/radio/live") + L" <Live>"});
    // An error status has the same result as a missing file: no list, rather than an empty one.
    EXPECT_EQ(listed_in(radio.url(L"/gone.m3u")), std::nullopt);
    EXPECT_EQ(kit::read_file(L"C:\\temp.m3u"), "the user's own");
    DeleteFileW(L"C:\\temp.m3u");
}

} // namespace
