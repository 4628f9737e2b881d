/*
 * Checks the edits that are worked out on records in memory, without touching a file.
 * match_pattern takes fields out of a text and reports whether the text followed the pattern;
 * edited_records returns changed copies for a tag edit or a rename, a new file name being put in
 * display. The pattern test runs alone, the others with the program's libraries loaded.
 */
#include "plugins/utility/vumo_manager_tag/tag_edits.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

namespace {

// Holds just the fields that an edit may change, so that one comparison covers them all.
struct fields_row {
    std::wstring artist, title, album, date, genre;
    int track = 0;
    bool operator==(const fields_row&) const = default;
};

fields_row fields_of(const list_info& record) {
    return {record.artist, record.title, record.album, record.date, record.genre, record.track};
}

// Must stay in the namespace of fields_row, where GoogleTest looks it up. Date and genre are not
// printed, so a mismatch there shows two rows that look alike.
void PrintTo(const fields_row& row, std::ostream* out) {
    *out << testing::PrintToString(row.artist) << " " << testing::PrintToString(row.title) << " "
         << testing::PrintToString(row.album) << " track " << row.track;
}

TEST(tag_edits, a_pattern_takes_its_fields_out_of_the_text) {
    struct row {
        const wchar_t* pattern;
        const wchar_t* text;
        fields_row expected;
    };
    // Spaces around a value are dropped, a number loses its zeros, and %comment% swallows its part
    // of the text without storing it. In the third row the dash is missing: the artist takes the
    // whole text and the title stays. In the fourth the opening bracket is missing, yet both
    // fields are still found.
    const row rows[] = {
        {L"%artist% - %title%", L"Skylark - The Castle On The Hill", {L"Skylark", L"The Castle On The Hill", L"앨범"}},
        {L"%track%. %title%", L"03.   Song", {L"옛 가수", L"Song", L"앨범", L"", L"", 3}},
        {L"%artist%-%title%", L"no dash here", {L"no dash here", L"옛 곡", L"앨범"}},
        {L"[%album%] %title%", L"Harbor] Lights", {L"옛 가수", L"Lights", L"Harbor"}},
        {L"%comment% - %title%", L"x - y", {L"옛 가수", L"y", L"앨범"}},
        {L"%artist% - %title", L"a - b", {L"a", L"옛 곡", L"앨범"}}, // an open percent sign ends the pattern
    };
    // Every row starts from the same old values, so an old value in the result means that the
    // pattern left that field alone.
    for (const row& each : rows) {
        list_info record{.artist = L"옛 가수", .title = L"옛 곡", .album = L"앨범"};
        const bool followed = match_pattern(each.pattern, each.text, record);
        EXPECT_EQ(fields_of(record), each.expected) << testing::PrintToString(std::wstring(each.pattern));
        EXPECT_EQ(followed, std::wstring_view(each.pattern) != L"%artist%-%title%" &&
                                std::wstring_view(each.pattern) != L"[%album%] %title%")
            << testing::PrintToString(std::wstring(each.pattern));
    }
    // The rest of a name that does not follow the pattern is no number: the track stays.
    for (const wchar_t* text : {L"Intro", L"Skylark - Castle"}) {
        list_info record{.track = 7, .title = L"옛 곡"};
        EXPECT_FALSE(match_pattern(L"%track%. %title%", text, record));
        EXPECT_EQ(record.track, 7);
    }
}

class computed_edits : public testing::Test {
protected:
    kit::loaded_libraries libraries;
};

TEST_F(computed_edits, fields_see_the_earlier_ones_and_the_special_values) {
    std::vector<list_info> records(5, list_info{.path = L"C:\\음악\\a.mp3", .artist = L"가수", .album = L"앨범"});
    // Fields are worked out in order and each sees the results before it. %autotrack% counts the
    // records from 1.
    const auto numbered = edited_records(
        tag_mode::fields, {.artist = L"%remove%", .album = L"%artist%", .track = L"%autotrack%"}, records);
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(numbered[index].artist, L"");
        EXPECT_EQ(numbered[index].album, L"") << "the album sees the artist already removed";
        EXPECT_EQ(numbered[index].track, index + 1);
    }
    struct row {
        const wchar_t* track_box;
        int track;
    };
    // Text that is no number gives track 0, just as removal does, and the special values are
    // matched without regard to case.
    for (const row& each : {row{L"07", 7}, row{L"abc", 0}, row{L"%REMOVE%", 0}})
        EXPECT_EQ(edited_records(tag_mode::fields, {.track = each.track_box}, {{.track = 4}})[0].track, each.track)
            << testing::PrintToString(std::wstring(each.track_box));

    const auto broken = edited_records(tag_mode::fields, {.genre = L"Rock", .title = L"$left(%title%"}, records);
    EXPECT_EQ(broken[0].title, L"") << "a broken format writes no error text";
    EXPECT_EQ(broken[0].genre, L"Rock");
}

TEST_F(computed_edits, new_names_keep_the_extension_and_stay_in_the_folder) {
    const list_info track{.path = L"C:\\음악\\01.mp3", .artist = L"Skylark", .title = L"Harbor Lights"};
    EXPECT_EQ(edited_records(tag_mode::rename, {.rename_format = L"%artist% - %title%"}, {track})[0].display,
              L"Skylark - Harbor Lights.mp3");
    EXPECT_EQ(edited_records(tag_mode::rename, {}, {track})[0].display, L"01.mp3");
    // A backslash from a tag becomes an underscore, while one written in the format still
    // separates folders. The artist ..\..\Windows thus turns into a harmless folder name instead
    // of leading two folders up.
    const list_info hostile{.path = L"C:\\음악\\01.mp3", .artist = L"..\\..\\Windows", .title = L"x"};
    EXPECT_EQ(edited_records(tag_mode::rename, {.rename_format = L"%artist%\\%title%"}, {hostile})[0].display,
              L".._.._Windows\\x.mp3");
}

} // namespace
