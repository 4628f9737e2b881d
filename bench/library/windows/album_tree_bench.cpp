// How the album list and the library search grow from 10,000 to 100,000 tracks.
#include <windows.h>

#include <commctrl.h>

#include "bench/support/benchmark.h"
#include "common/core/text.h"
#include "library/windows/album_tree.h"
#include "library/windows/search_matching.h"
#include "tests/kit/libraries.h"

namespace {

constexpr int small_size = 10'000;
constexpr int large_size = 100'000;
constexpr double growth_limit = 13;
// In seconds, like the measured times it is compared with.
constexpr double longest_keystroke = 0.05;
constexpr std::wstring_view typed_filter = L"Artist 12";
constexpr const wchar_t* artist_view = L"%artist%|%genre%|%album%|$if(%title%,%title%,fname(%file%))";

// Tracks as a long run of the player would gather them: 3,000 artists, twelve tracks to an album.
std::vector<list_info> library_of(int size) {
    std::vector<list_info> tracks;
    unsigned seed = 1;
    // Unsigned arithmetic wraps around, which is well defined, and the fixed seed yields the same
    // tracks in every run. The first value is 1,103,527,590, so the first artist is number 1590
    // (the remainder by 3,000).
    const auto next = [&seed] { return seed = seed * 1'103'515'245u + 12'345u; };
    for (int n = 0; n < size; ++n) {
        // Drawn anew for each track, so the twelve tracks that share an album can have different
        // artists and then lie in different folders.
        const std::wstring artist = format_wide(L"가수 Artist %u", next() % 3000);
        const std::wstring album = format_wide(L"Album %d", n / 12);
        const std::wstring title = format_wide(L"노래 Song %u", next());
        // Designated initialisers must keep the order in which list_info declares its members.
        tracks.push_back({.length = 215.36,
                          .track = n % 12 + 1,
                          .path = L"D:\\Music\\" + artist + L"\\" + album + L"\\" + title + L".mp3",
                          .artist = artist,
                          .title = title,
                          .album = album,
                          .date = L"1999",
                          .genre = L"Rock"});
    }
    return tracks;
}

// Drops the nine characters of the prefix and leaves "artist\album\title.mp3". Every path from
// library_of begins with it; substr would throw on a path shorter than that.
std::optional<std::wstring> below_music(const list_info& track) {
    return track.path.substr(std::wstring_view(L"D:\\Music\\").size());
}

// Owns a tree control that is never shown, as it lacks WS_VISIBLE. The control class has to be
// registered before the window can be created.
struct tree_window {
    tree_window() {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        hwnd = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | TVS_HASBUTTONS | TVS_HASLINES, 0, 0, 300, 600, nullptr,
                               nullptr, nullptr, nullptr);
    }
    ~tree_window() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// As the window rebuilds: empty the control, build, sort, fill the control.
void rebuild(album_tree& tree, HWND control, const std::wstring& view, const std::wstring& filter) {
    TreeView_DeleteAllItems(control);
    tree.reset();
    tree.set_view(view);
    tree.set_filter(filter);
    // An empty view stands for the folder tree, any other for a tree built by that format.
    if (view.empty())
        tree.build_by_path(below_music);
    else
        tree.build_by_format();
    tree.sort();
    tree.insert_items(control, TVI_ROOT, tree.root(), 0);
}

bench::operation_seconds seconds_for_each_operation(int size) {
    std::vector<list_info> tracks = library_of(size);
    tree_window control;
    album_tree tree;
    tree.set_tracks(tracks);
    auto seconds = [](auto... work) { return bench::measure(work...).wall; };
    // The rows run from top to bottom on one tree. Only the artist tree discards the cached texts
    // before each run; the filter rows do not, as a person who types has already seen the tree.
    return {
        {"the folder tree", seconds([&] { rebuild(tree, control.hwnd, {}, {}); })},
        {"the artist tree, first shown", seconds([&] { rebuild(tree, control.hwnd, artist_view, {}); },
                                                 [&] { tree.discard_cached_texts(artist_view); })},
        {"a filter keystroke", seconds([&] { rebuild(tree, control.hwnd, artist_view, L"Artist 12"); })},
        {"typing a filter and erasing it, a keystroke",
         seconds([&] {
             // Nine filters are typed, from "A" to "Artist 12", and eight follow on the way back,
             // from "Artist 1" to "A". That makes 2 × 9 - 1 = 17 rebuilds, by which the total is
             // divided.
             for (std::size_t length = 1; length <= typed_filter.size(); ++length)
                 rebuild(tree, control.hwnd, artist_view, std::wstring(typed_filter.substr(0, length)));
             // Not to the empty filter, which shows the whole tree.
             for (std::size_t length = typed_filter.size(); --length > 0;)
                 rebuild(tree, control.hwnd, artist_view, std::wstring(typed_filter.substr(0, length)));
         }) / (2 * typed_filter.size() - 1)},
        {"a sorted search", seconds([&] {
             bench::keep(find_hits(
                 tracks, {L"%title%", L"song 1|song 2", search_mode::any_keyword, L"%artist% %album% %title%"}));
         })},
    };
}

} // namespace

BENCHMARK(album_list_and_search_with_ten_times_the_tracks) {
    kit::loaded_libraries libraries;
    const auto large = bench::report_growth(seconds_for_each_operation, small_size, large_size, growth_limit);
    for (const auto& [what, seconds] : large) {
        // Compared as text with the names of the rows above. If a row is renamed there and not
        // here, its report is silently left out.
        if (what == std::string_view("a filter keystroke"))
            bench::report("a filter keystroke of 100,000 tracks, against 50 ms", seconds, longest_keystroke, 1);
        if (what == std::string_view("typing a filter and erasing it, a keystroke"))
            bench::report("the same, typing, of 100,000 tracks, against 50 ms", seconds, longest_keystroke, 1);
    }
}
