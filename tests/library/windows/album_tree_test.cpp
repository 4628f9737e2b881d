#include "library/windows/album_tree.h"

#include "common/core/text.h"
#include "tests/kit/allocations.h"

#include <gtest/gtest.h>

namespace {

using texts = std::vector<std::wstring>;

// The tree as lines of "name (number of tracks)", indented by two blanks for each level below the root, with "+" after
// a node that says it has children before they are made.
texts outline(album_tree& tree, album_node& node, int depth = 0) {
    texts lines{std::wstring(2 * depth, L' ') + node.name + L" (" + std::to_wstring(node.tracks.size()) + L")" +
                (node.has_children() ? L" +" : L"")};
    for (auto& child : tree.children_of(node))
        for (std::wstring& line : outline(tree, *child, depth + 1))
            lines.push_back(std::move(line));
    return lines;
}

std::vector<list_info> sample_tracks() {
    return {
        {.path = L"C:\\Music\\b\\Song.mp3", .artist = L"Beta", .title = L"One"},
        {.path = L"C:\\Music\\a\\two.mp3", .artist = L"alpha", .title = L"Two"},
        {.path = L"C:\\music\\B\\song.MP3", .artist = L"beta", .title = L"One"},
        {.path = L"C:\\Music\\none.mp3", .title = L"Three"},
        {.path = L"D:\\Other\\x.mp3", .artist = L"Left|Right", .title = L"Four"},
    };
}

// Below C:\Music, with its own name as the first level.
std::optional<std::wstring> below_music(const list_info& track) {
    constexpr std::wstring_view folder = L"C:\\Music\\";
    if (track.path.size() <= folder.size() || !equal_ignoring_case(track.path.substr(0, folder.size()), folder))
        return std::nullopt;
    return track.path.substr(folder.size());
}

class album_tree_model : public testing::Test {
protected:
    album_tree_model() { tree.set_tracks(sample_tracks()); }

    texts build(const std::wstring& format, const std::wstring& filter = {}, bool sorted = true) {
        tree.reset();
        tree.set_view(format);
        tree.set_filter(filter);
        if (format.empty())
            tree.build_by_path(below_music);
        else
            tree.build_by_format();
        if (sorted)
            tree.sort();
        return outline(tree, tree.root());
    }

    album_tree tree;
};

} // namespace

TEST_F(album_tree_model, groups_by_the_levels_of_a_format_with_unknown_fields_and_bars) {
    EXPECT_EQ(build(L"%artist%|%title%"), (texts{
                                              L"모든 음악 (0) +",
                                              L"  ??? (1) +",
                                              L"    Three (1)",
                                              L"  alpha (1) +",
                                              L"    Two (1)",
                                              L"  Beta (1) +",
                                              L"    One (1)",
                                              L"  Left (1) +",
                                              L"    Right (1) +",
                                              L"      Four (1)",
                                          }));
}

TEST_F(album_tree_model, keeps_the_library_order_unsorted_and_finds_folders_below_the_watched_one) {
    EXPECT_EQ(build(L"%artist%", {}, false), (texts{L"모든 음악 (0) +", L"  Beta (1)", L"  alpha (1)", L"  ??? (1)",
                                                    L"  Left (1) +", L"    Right (1)"}));
    EXPECT_EQ(build({}), (texts{L"모든 음악 (0) +", L"  a (1) +", L"    two.mp3 (1)", L"  b (1) +", L"    Song.mp3 (1)",
                                L"  none.mp3 (1)"}));
}

TEST_F(album_tree_model, filters_in_any_case_and_a_bar_finds_every_text_of_two_levels) {
    EXPECT_EQ(build(L"%artist%|%title%", L"ALPHA"), (texts{L"모든 음악 (0) +", L"  alpha (1) +", L"    Two (1)"}));
    EXPECT_EQ(build(L"%artist%|%title%", L"|").size(), 10u);
    EXPECT_EQ(build(L"%artist%", L"|"), (texts{L"모든 음악 (0) +", L"  Left (1) +", L"    Right (1)"}));
    EXPECT_EQ(build({}, L"SONG"), (texts{L"모든 음악 (0) +", L"  b (1) +", L"    Song.mp3 (1)"}));
    EXPECT_EQ(build({}, L"nothing"), texts{L"모든 음악 (0)"});
}

TEST_F(album_tree_model, formats_a_track_again_once_it_has_changed) {
    build(L"%artist%");
    std::vector<list_info> changed = sample_tracks();
    changed[3].artist = L"Gamma";
    tree.set_tracks(changed);
    EXPECT_EQ(build(L"%artist%")[3], L"  Gamma (1)");
}

// A lower level is made when it is first opened, from the tracks that passed through its parent: also those that the
// parent holds once, as two records of one file, which may part below it, but not those whose levels end there.
TEST(album_tree_levels, opened_later_hold_what_a_whole_build_would) {
    album_tree tree;
    tree.set_tracks({
        {.path = L"C:\\Music\\x.mp3", .artist = L"Beta", .title = L"Zulu"},
        {.path = L"C:\\MUSIC\\X.MP3", .artist = L"beta", .title = L"Alpha"},
        {.path = L"C:\\Music\\y.mp3", .artist = L"Beta", .title = L"Mike"},
        {.path = L"C:\\Music\\w.mp3", .artist = L"Beta|Zulu", .title = L"Extra"},
    });
    for (bool sorted : {false, true}) {
        tree.reset();
        tree.set_view(L"%artist%|%title%");
        tree.build_by_format();
        if (sorted)
            tree.sort();
        const texts zulu{L"    Zulu (2) +", L"      Extra (1)"};
        texts expected{L"모든 음악 (0) +", L"  Beta (3) +"};
        if (!sorted)
            expected.insert(expected.end(), zulu.begin(), zulu.end());
        expected.insert(expected.end(), {L"    Alpha (1)", L"    Mike (1)"});
        if (sorted)
            expected.insert(expected.end(), zulu.begin(), zulu.end());
        EXPECT_EQ(outline(tree, tree.root()), expected) << "sorted " << sorted;
    }
}

// Each keystroke in the filter box builds the tree again: with a large library in memory the heap would cost far more
// than the build, so a narrower tree is built in the room that the last one left.
TEST(album_tree_filter, builds_a_narrower_tree_as_a_fresh_one_would_without_asking_for_room) {
    std::vector<list_info> tracks;
    for (int n = 0; n < 1000; ++n)
        tracks.push_back({.path = L"C:\\Music\\" + std::to_wstring(n) + L".mp3",
                          .artist = L"Artist " + std::to_wstring(n % 50),
                          .title = L"A long title of song " + std::to_wstring(n)});
    const auto rebuild = [](album_tree& tree, const std::wstring& filter) {
        tree.reset();
        tree.set_view(L"%artist%|%title%");
        tree.set_filter(filter);
        tree.build_by_format();
        tree.sort();
    };
    const auto outline_of = [&](album_tree& tree, const std::wstring& filter) {
        rebuild(tree, filter);
        return outline(tree, tree.root());
    };
    album_tree fresh, reused;
    fresh.set_tracks(tracks);
    reused.set_tracks(tracks);
    outline_of(reused, {});

    EXPECT_EQ(outline_of(reused, L"artist 1"), outline_of(fresh, L"artist 1"));
    EXPECT_EQ(outline_of(reused, L"ARTIST 12"), outline_of(fresh, L"ARTIST 12"));
    // Of some 230 nodes, against several blocks each when every node was new.
    EXPECT_LT(kit::count_allocations([&] { rebuild(reused, L"artist 2"); }), 20);
}

TEST(album_tree_text, is_found_in_any_case_but_never_in_nothing) {
    EXPECT_TRUE(contains_nocase(L"Hello World", L"o w"));
    EXPECT_TRUE(contains_nocase(L"abc", L""));
    EXPECT_FALSE(contains_nocase(L"", L""));
    EXPECT_FALSE(contains_nocase(L"abc", L"abcd"));
}
