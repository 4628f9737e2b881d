// Bind folders: their file, and the files that a definition collects.
#include "tests/library/library_support.h"

#include "library/bind_folders.h"
#include "tests/kit/judges.h"

#include <regex>

namespace {

using run = kit::loaded_libraries;

// Keeps what follows the last backslash, so "C:\Music\a.toy" gives "a.toy". A path without a
// backslash stays whole: find_last_of returns npos, and npos + 1 wraps round to 0.
texts names_of(const std::vector<std::wstring>& paths) {
    texts names;
    for (const std::wstring& path : paths)
        names.push_back(path.substr(path.find_last_of(L'\\') + 1));
    return names;
}

// The flag true means that subfolders are searched too. The key stays empty here; saving the
// definition fills it in.
bind_folder definition_named(const std::wstring& name, const std::wstring& folder) {
    return {.name = name, .folders = {{folder, true}}};
}

TEST(bind_folders, are_kept_in_their_file_and_an_edited_one_moves_last) {
    run program;
    // The name carries characters that need escaping and U+0001, which XML 1.0 cannot hold even as
    // a character reference. The xmllint check below passes only if saving deals with both. The
    // name is replaced before the definition is read back.
    bind_folder first = definition_named(L"Tom & Jerry <\x01>", L"C:\\음악");
    first.filter_enabled = true;
    first.condition = L"$fname(%file%)";
    first.keywords = L"rock|";
    first.mode = 1;
    bind_folder second = definition_named(L"둘째", L"D:\\Songs");
    second.folders.push_back({L"E:\\More", false});
    ASSERT_TRUE(save_bind_folder(first));
    ASSERT_TRUE(save_bind_folder(second));
    // The first save wrote a new key into the object passed to it: a GUID in braces with capital
    // hex digits, grouped 8-4-4-4-12. Later saves, reads and deletes find the entry by this key.
    EXPECT_TRUE(std::regex_match(first.key, std::wregex(L"\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}")))
        << to_utf8(first.key);
    ASSERT_TRUE(kit::xmllint::accepts(bind_folder_file()));

    std::vector<std::wstring> keys, names;
    read_bind_folder_list(keys, names);
    EXPECT_EQ(keys, (texts{first.key, second.key}));
    first.name = L"첫째";
    // The object already has a key, so this save replaces its entry instead of adding a third, and
    // the entry goes to the end of the file. The list functions report file order, so "둘째" now
    // comes first.
    ASSERT_TRUE(save_bind_folder(first));
    read_bind_folder_list(keys, names);
    EXPECT_EQ(names, (texts{L"둘째", L"첫째"}));

    bind_folder read;
    ASSERT_TRUE(read_bind_folder(first.key, read));
    EXPECT_EQ(read, first);
    // The same object is read into again on purpose: the filter settings left from the first
    // definition must be overwritten, or the comparison with the second one fails.
    ASSERT_TRUE(read_bind_folder(second.key, read));
    EXPECT_EQ(read, second);
    EXPECT_FALSE(read_bind_folder(lower_case(second.key), read)) << "keys match exactly";

    ASSERT_TRUE(delete_bind_folder(second.key));
    read_bind_folder_list(keys, names);
    EXPECT_EQ(keys, texts{first.key});
}

TEST(bind_folders, read_names_in_any_case_and_without_a_filter) {
    run program;
    // Covers what a hand-edited file may hold: an unknown element, attribute names in capitals, a
    // folder without "sub", a "YES" in capitals, and a definition without a key, which is left out
    // of the list.
    kit::write_file(bind_folder_file(), "<library><x/><bind KEY='k1' NAME='one'><folder PATH='C:\\a'/>"
                                        "<folder path='C:\\b' sub='YES'/><other use='yes' type='2x' dest='1'/></bind>"
                                        "<bind name='no key'/><bind key='k2' name='two'><folder path='C:\\c'/></bind>"
                                        "</library>");
    std::vector<std::wstring> keys, names;
    read_bind_folder_list(keys, names);
    EXPECT_EQ(names, (texts{L"one", L"two"}));
    bind_folder one, two;
    ASSERT_TRUE(read_bind_folder(L"k1", one));
    // In the "other" element, "use" becomes filter_enabled, "dest" the condition and "type" the
    // mode. The type "2x" reads as 2, since the number ends at the first character that is no
    // digit. A folder without "sub" is searched without its subfolders.
    EXPECT_EQ(one, (bind_folder{.key = L"k1",
                                .name = L"one",
                                .folders = {{L"C:\\a", false}, {L"C:\\b", true}},
                                .filter_enabled = true,
                                .condition = L"1",
                                .mode = 2}));
    ASSERT_TRUE(read_bind_folder(L"k2", two));
    // Without an "other" element the filter fields keep the defaults of bind_folder.
    EXPECT_EQ(two, (bind_folder{.key = L"k2", .name = L"two", .folders = {{L"C:\\c", false}}}));
}

TEST(bind_folders, set_a_file_that_does_not_parse_aside_before_saving) {
    run program;
    // The bare ampersand makes this malformed XML, so the list comes back empty even though a
    // definition can be seen in the text.
    kit::write_file(bind_folder_file(), "<library><bind key='k' name='a & b'/></library>");
    std::vector<std::wstring> keys, names;
    read_bind_folder_list(keys, names);
    EXPECT_TRUE(keys.empty());
    // Deleting a key that is not found counts as success and leaves the file as it is.
    EXPECT_TRUE(delete_bind_folder(L"k"));
    EXPECT_FALSE(kit::exists(bind_folder_file() + L".broken")) << "a delete of nothing writes nothing";

    bind_folder added = definition_named(L"새", L"C:\\");
    ASSERT_TRUE(save_bind_folder(added));
    // The unreadable text is kept byte for byte under the added ".broken" ending, and the new file
    // starts with just the added definition.
    EXPECT_EQ(kit::read_file(bind_folder_file() + L".broken"), "<library><bind key='k' name='a & b'/></library>");
    read_bind_folder_list(keys, names);
    EXPECT_EQ(names, texts{L"새"});
}

TEST(bind_folders, collect_the_audio_files_that_the_filter_keeps) {
    run program;
    std::wstring music = kit::temp_folder(L"Music");
    // The "*.toy" files count as audio through the file type registered in library_support.cpp.
    // "notes.txt" matches no such type and must not turn up in a result.
    for (const wchar_t* name : {L"Alpha Rock.toy", L"beta rock.toy", L"Sub\\GAMMA Jazz.toy", L"notes.txt"})
        toy_track(music + L"\\" + name);
    std::wstring inner = music + L"\\Sub";

    // Defaults describe a definition whose filter is off; `kept` lists the expected names in
    // order, duplicates included.
    struct row {
        std::vector<bind_folder_location> folders;
        bool filter = false;
        std::wstring condition, keywords;
        int mode = 0;
        texts kept;
    };
    // Order matters in the comparison. By character code "A" comes before the "S" of "Sub", and
    // both before "b", so the file in the subfolder stands between the other two.
    const texts all{L"Alpha Rock.toy", L"GAMMA Jazz.toy", L"beta rock.toy"};
    const std::wstring name = L"$fname(%file%)";
    // Mode 0 keeps a file if one of the keywords split at "|" occurs in the evaluated condition,
    // whatever the case; mode 1 wants them all. The empty keyword after "beta|" matches any name,
    // so mode 0 keeps all three files and mode 1 just beta, yet an entirely empty keyword text
    // keeps nothing. Mode 2 takes the condition as a number: "1" keeps, while "0", "no number" and
    // empty text do not. An unknown mode such as 5 keeps nothing. Overlapping folders list a file
    // twice, folder after folder.
    const row rows[] = {
        {{{music, true}}, false, L"", L"", 0, all},
        {{{music, false}}, false, L"", L"", 0, {L"Alpha Rock.toy", L"beta rock.toy"}},
        {{{music, true}, {inner, false}}, false, L"", L"", 0, {all[0], all[1], all[2], L"GAMMA Jazz.toy"}},
        {{{music + L"\\missing", true}}, false, L"", L"", 0, {}},
        {{{music, true}}, true, name, L"ROCK", 0, {L"Alpha Rock.toy", L"beta rock.toy"}},
        {{{music, true}}, true, name, L"gamma|alpha", 0, {L"Alpha Rock.toy", L"GAMMA Jazz.toy"}},
        {{{music, true}}, true, name, L"beta|", 0, all},
        {{{music, true}}, true, name, L"beta|", 1, {L"beta rock.toy"}},
        {{{music, true}}, true, name, L"rock|alpha", 1, {L"Alpha Rock.toy"}},
        {{{music, true}}, true, L"", L"rock", 0, {}},
        {{{music, true}}, true, name, L"", 0, {}},
        {{{music, true}}, true, L"1", L"", 2, all},
        {{{music, true}}, true, L"0", L"", 2, {}},
        {{{music, true}}, true, L"no number", L"", 2, {}},
        {{{music, true}}, true, L"", L"", 2, {}},
        {{{music, true}}, true, L"1", L"rock", 5, {}},
    };
    for (const row& each : rows) {
        bind_folder definition{.name = L"test",
                               .folders = each.folders,
                               .filter_enabled = each.filter,
                               .condition = each.condition,
                               .keywords = each.keywords,
                               .mode = each.mode};
        EXPECT_EQ(names_of(collect_bind_folder_files(definition)), each.kept)
            << to_utf8(each.condition) << " " << to_utf8(each.keywords) << " " << each.mode;
    }

    bind_folder stored{.name = L"stored", .folders = {{music, false}}};
    ASSERT_TRUE(save_bind_folder(stored));
    // Collecting by key reads the stored definition first. Its folder is searched without
    // subfolders, so the file in "Sub" is absent. An unknown or empty key gives an empty list, not
    // an error.
    EXPECT_EQ(names_of(collect_bind_folder_files(stored.key)), (texts{L"Alpha Rock.toy", L"beta rock.toy"}));
    EXPECT_TRUE(collect_bind_folder_files(std::wstring(L"{unknown}")).empty());
    EXPECT_TRUE(collect_bind_folder_files(std::wstring()).empty());
}

} // namespace
