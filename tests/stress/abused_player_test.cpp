/*
 * Runs the real player under rough treatment: random commands, missing libraries, kills during the
 * exit and damaged settings. Each test prepares files and settings, starts the player as a process
 * of its own, watches its windows or the shared command report, closes it with WM_CLOSE and checks
 * the exit code or what is left on disk. The helpers in between turn the report's samples into
 * figures that can be compared over a long run. short_or_long sets how far a test goes, and the
 * measured lines are printed for the reader of the log.
 */
#include "common/core/config_section.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"
#include "tests/kit/wait.h"
#include "tests/stress/command_report.h"
#include "tests/stress/mutation.h"
#include "tests/stress/run_length.h"

#include <gmock/gmock.h>

#include <map>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

namespace {

class abused_player : public testing::Test {
protected:
    static HWND main_window() { return kit::wait_for_window(L"VuMoMainWindow"); }

    // Once it answers, the player has carried out its command line.
    static void close() { PostMessageW(main_window(), WM_CLOSE, 0, 0); }

    // Joins the titles of the direct children without a separator, which is enough to search a
    // message box for a name.
    static std::wstring text_in(HWND box) {
        std::wstring text;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            text += kit::title_of(child);
        return text;
    }

    // The pitch sets the format of each file as well: multiples of 200 Hz get 48000 Hz and the
    // others 44100, multiples of 300 are mono and the others stereo. So mp3 is 300 Hz, mono at
    // 44100, and ogg is 400 Hz, stereo at 48000. A change of song thus often changes the rate or
    // the channels too.
    static std::wstring mixed_music() {
        int hertz = 200;
        for (const std::wstring extension : {L"mp3", L"ogg", L"flac", L"m4a", L"tta", L"wma", L"wav"}) {
            hertz += 100;
            const kit::sound tone = kit::tone(hertz, 2.5, 0.3, hertz % 200 ? 44100 : 48000, hertz % 300 ? 2 : 1);
            kit::fixtures::named(L"music\\song." + extension, kit::fixtures::encoded(extension, tone));
        }
        // Splits the 2.5 s of song.flac at one second. The name has to match the file made in the
        // loop.
        kit::temp_file(L"music\\sheet.cue", "FILE song.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                            "TRACK 02 AUDIO\nINDEX 01 00:01:00\n");
        kit::fixtures::named(L"music\\packed.zip", kit::fixtures::zip({{L"a.mp3", kit::fixtures::mp3()}}));
        return kit::temp_folder(L"music");
    }

    // Every test starts with a new generator, so the same seed repeats its choices whichever tests
    // ran before.
    std::mt19937 random{stress_seed()};
};

std::string hex_of(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", value);
    return text;
}

// The commands before the last, oldest first.
std::string recent_commands(const command_report& report) {
    // The report keeps the commands in a ring, while commands_logged goes on counting. With a ring
    // of 8 and 11 logged, indices 3 to 10 are read, from slots 3 to 7 and then 0 to 2. Before the
    // ring is full, reading starts at 0.
    const int count = std::size(report.recent_commands), logged = report.commands_logged;
    std::string text;
    for (int index = std::max(0, logged - count); index < logged; ++index)
        text += (text.empty() ? "" : "; ") + to_utf8(report.recent_commands[index % count]);
    return text;
}

// Takes a copy, because nth_element reorders it. The list must not be empty, and of an even number
// the upper middle is taken: 1, 2, 3, 4 gives 3.
int median(std::vector<int> values) {
    std::ranges::nth_element(values, values.begin() + values.size() / 2);
    return values[values.size() / 2];
}

// The skins hold pictures for what they show: the main window holds dozens of drawing objects more with its equalizer
// page than without it, and as many fewer in its small form, and a layout can last for minutes. What each layout holds
// is learnt where it changed between two samples, which leaves a leak only a few commands to grow in, and is taken off
// the drawing objects of its samples. The first quarter, where libraries are still used for the first time, is left.
std::vector<resource_use> in_the_leanest_layout(const command_report& report) {
    std::vector<resource_use> samples(report.samples, report.samples + report.sample_count);
    // With fewer than four samples there is no quarter to leave out, and they are returned
    // unchanged.
    const int from = report.sample_count / 4;
    if (from == 0)
        return samples;
    // From one layout to another, every difference in drawing objects seen at such a change. Each
    // is entered both ways with opposite signs, so that the search below can follow a change in
    // either direction.
    std::map<std::pair<int, int>, std::vector<int>> changes;
    for (int index = from + 1; index < report.sample_count; ++index)
        if (const resource_use& before = samples[index - 1], &after = samples[index]; before.layout != after.layout) {
            changes[{before.layout, after.layout}].push_back(after.drawing_objects - before.drawing_objects);
            changes[{after.layout, before.layout}].push_back(before.drawing_objects - after.drawing_objects);
        }
    // What each layout holds, relative to the first one. Every pass adds layouts that are one
    // change away from a known one, until a pass finds none. If 0 to 1 adds 40 and 1 to 2 takes 60
    // away, held becomes 0, 40 and -20.
    std::map<int, int> held{{samples[from].layout, 0}};
    for (bool found = true; std::exchange(found, false);)
        for (const auto& [layouts, steps] : changes)
            if (held.contains(layouts.first) && !held.contains(layouts.second)) {
                held[layouts.second] = held[layouts.first] + median(steps);
                found = true;
            }
    // In that example the leanest is -20, so samples in layouts 0, 1 and 2 have 20, 60 and 0 taken
    // off.
    const int leanest = std::ranges::min(held | std::views::values);
    std::string text;
    for (const auto& [layout, objects] : held)
        text += (text.empty() ? "" : "; ") + (layout < 0 ? "others" : to_utf8(report.layouts[layout])) + ": " +
                std::to_string(objects - leanest);
    std::printf("measured: drawing objects held beyond the leanest layout: %s\n", text.c_str());
    // at() finds every layout here, since the samples from this point on form one chain of
    // recorded changes that starts at the known layout.
    for (resource_use& sample : std::span(samples).subspan(from))
        sample.drawing_objects -= held.at(sample.layout) - leanest;
    return samples;
}

// The medians of a quarter of the samples.
resource_use typical_use(std::span<const resource_use> all, int quarter) {
    // Division drops the remainder: of 10 samples, quarter 3 takes numbers 6 and 7, and the last
    // two belong to no quarter. At least four samples are needed.
    const int count = all.size() / 4;
    std::vector<resource_use> samples(all.begin() + quarter * count, all.begin() + (quarter + 1) * count);
    resource_use typical{};
    // Each figure is sorted and its middle taken on its own, so the result may be a mixture that
    // no single sample shows.
    for (auto figure : {&resource_use::handles, &resource_use::threads, &resource_use::windows,
                        &resource_use::drawing_objects, &resource_use::memory_kb, &resource_use::heap_kb}) {
        std::ranges::sort(samples, {}, figure);
        typical.*figure = samples.at(count / 2).*figure;
    }
    std::printf("measured: quarter %d has %d handles, %d threads, %d windows, %d drawing objects in the leanest "
                "layout, %d KiB, %d KiB in use in the heaps\n",
                quarter + 1, typical.handles, typical.threads, typical.windows, typical.drawing_objects,
                typical.memory_kb, typical.heap_kb);
    return typical;
}

// The player's top-level windows, by class and title, so that a growth in windows can be told from a leak.
void print_open_windows(DWORD process) {
    struct found {
        DWORD process;
        std::map<std::wstring, int> counts;
    } windows{process, {}};
    // EnumWindows returns only after the last callback, so a pointer to the local struct stays
    // valid throughout.
    EnumWindows(
        [](HWND window, LPARAM windows) CALLBACK -> BOOL {
            // The word struct is needed because the new variable hides the type of the same name.
            auto& found = *reinterpret_cast<struct found*>(windows);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Windows with the same description fall on one key and are printed once with their
            // number, as in x3.
            if (owner == found.process)
                ++found.counts[kit::class_of(window) + L" \"" + kit::title_of(window) +
                               (IsWindowVisible(window) ? L"\"" : L"\" hidden") +
                               (GetWindow(window, GW_OWNER) ? L" owned" : L"")];
            return TRUE;
        },
        LPARAM(&windows));
    std::wstring text;
    for (const auto& [name, count] : windows.counts)
        text += (text.empty() ? L"" : L", ") + name + (count > 1 ? L" x" + std::to_wstring(count) : L"");
    std::printf("measured: windows open at the end: %s\n", to_utf8(text).c_str());
}

// Compares the last quarter with the second. Handles, threads and windows may grow by a fixed
// number, drawing objects and memory by a fifth: 500 drawing objects may become 600. The printed
// series shows the samples as they came, before the layouts are taken off.
void expect_flat_use(const command_report& report) {
    std::string series;
    for (int index = 0; index < report.sample_count; index += 8)
        series += " " + std::to_string(report.samples[index].windows) + "/" +
                  std::to_string(report.samples[index].drawing_objects) + "/" +
                  std::to_string(report.samples[index].heap_kb);
    std::printf("measured: every 8th sample's windows/drawing objects/heap KiB:%s\n", series.c_str());
    const std::vector<resource_use> samples = in_the_leanest_layout(report);
    const resource_use quarters[] = {typical_use(samples, 0), typical_use(samples, 1), typical_use(samples, 2),
                                     typical_use(samples, 3)};
    // In the first quarter, windows and libraries are still being used for the first time.
    const resource_use &early = quarters[1], &late = quarters[3];
    EXPECT_LE(late.handles, early.handles + 30);
    EXPECT_LE(late.threads, early.threads + 5);
    EXPECT_LE(late.windows, early.windows + 10);
    EXPECT_LE(late.drawing_objects, early.drawing_objects * 1.2);
    EXPECT_LE(late.memory_kb, early.memory_kb * 1.2);
    EXPECT_LE(late.heap_kb, early.heap_kb * 1.2);
}

TEST_F(abused_player, takes_random_commands_with_crossfade_and_the_mini_player) {
    // The fades, the music folder and the wish for commands are all set before the start, so the
    // player finds them from its first moment.
    const config_section playback(L"vumo_playback.dll");
    for (const std::wstring fade : {L"auto_cross", L"force_cross", L"fade", L"seek_fade"}) {
        playback.write_bool((fade + L"_enable").c_str(), true);
        playback.write_int((fade + L"_length").c_str(), 500);
    }
    config_section(L"random_commands").write(L"music", mixed_music());
    command_report& report = shared_report();
    report.wanted = true;
    const auto player = kit::start_player();

    // Differences of the tick count stay right when it wraps, as both sides are unsigned.
    const DWORD start = GetTickCount(),
                duration_ms = 1000 * number_from_environment(L"VUMO_STRESS_SECONDS", short_or_long(10, 600));
    while (GetTickCount() - start < duration_ms) {
        // Each turn waits for one more command or for the end of the player. The message then
        // tells a crash, with its exit code, from a player that hangs, and names the commands that
        // led there.
        const int before = report.commands;
        ASSERT_TRUE(kit::wait_until([&] { return report.commands > before || player.exit_code(); }) &&
                    !player.exit_code())
            << (player.exit_code() ? "ended with 0x" + hex_of(*player.exit_code()) + " at " : "stuck at ")
            << to_utf8(report.last_command) << " after " << recent_commands(report) << " in " << GetTickCount() - start
            << " ms";
    }
    // Ends the commands and leaves half a second for the last of them, so that the windows listed
    // are those that stay open.
    report.wanted = false;
    kit::pump_for(500);
    print_open_windows(player.id());

    const DWORD closed = GetTickCount();
    PostMessageW(FindWindowW(L"VuMoMainWindow", nullptr), WM_CLOSE, 0, 0);
    EXPECT_EQ(player.wait(), 0u);
    std::printf("measured: %d commands, %d with both players playing; the exit took %lu ms\n", report.commands.load(),
                report.both_playing.load(), GetTickCount() - closed);
    std::wstring windows;
    for (int index = 0; index < report.window_count; ++index)
        windows += std::wstring(index ? L", " : L"") + report.windows[index];
    std::printf("measured: %d controls used in the windows that commands opened: %s\n", report.controls_used.load(),
                to_utf8(windows).c_str());
    std::wstring silent;
    for (int index = 0; index < report.silent_count; ++index)
        silent += std::wstring(index ? L", " : L"") + report.silent_controls[index];
    EXPECT_EQ(report.silent_count, 0) << "controls that are enabled and never change anything: " << to_utf8(silent);
    EXPECT_STREQ(report.endless_heap_walk, "");
    // Without a moment of two players at once, the run would not have tried the crossfade at all.
    EXPECT_GT(report.both_playing, 0);
    if (short_or_long(false, true))
        expect_flat_use(report);
}

TEST_F(abused_player, starts_without_any_one_library_or_names_it) {
    const std::wstring song = kit::fixtures::mp3();
    std::vector<std::wstring> libraries = kit::names_in(kit::program_path(L""));
    // The player cannot even be loaded without the base library; Windows names that one itself.
    std::erase_if(libraries, [](const std::wstring& name) {
        return !name.ends_with(L".dll") || name.starts_with(L"lib") || name == L"vumo_common.dll";
    });
    // A short run takes three libraries by chance, a long one all of them in a random order.
    std::ranges::shuffle(libraries, random);
    libraries.resize(short_or_long(3, int(libraries.size())));

    for (const std::wstring& name : libraries) {
        SCOPED_TRACE(to_utf8(name));
        const std::wstring library = kit::program_path(name), aside = library + L".aside";
        ASSERT_TRUE(MoveFileW(library.c_str(), aside.c_str()));
        // Without some libraries it neither plays nor says why: only its window is waited for.
        const auto player = kit::start_player({song}, kit::started::launched);
        // Either answer ends the wait: the main window, or a dialog without an owner. A dialog
        // that has an owner is not taken for a refusal.
        HWND window = kit::wait_for_window([](HWND shown) {
            return kit::class_of(shown) == L"VuMoMainWindow" ||
                   (kit::class_of(shown) == L"#32770" && !GetWindow(shown, GW_OWNER));
        });
        const bool refused = kit::class_of(window) == L"#32770";
        if (refused) {
            EXPECT_THAT(text_in(window), testing::HasSubstr(name));
        }
        kit::pump_for(500);
        PostMessageW(window, WM_CLOSE, 0, 0);
        // The exit code is 1 after a refusal and 0 after a normal start.
        EXPECT_EQ(player.wait(), DWORD(refused));
        std::printf("measured: without %s it %s\n", to_utf8(name).c_str(), refused ? "names it" : "starts");
        // The checks since the rename only record a failure and go on, so this line is still
        // reached and the next round has its library again. The player must have ended by then.
        MoveFileW(aside.c_str(), library.c_str());
    }
}

TEST_F(abused_player, keeps_its_lists_and_settings_when_killed_during_the_exit) {
    const std::wstring song = kit::fixtures::named(L"song.wav", kit::fixtures::wav());
    const config_section lists(L"playlist"), foreign(L"foreign");
    foreign.write(L"key", L"kept");
    // The settings give the name of the list's file, so it is read anew at each call, after the
    // player has gone.
    auto stored_entries = [&] {
        const std::wstring file = kit::program_path(L"playlist\\" + lists.read(L"playlist0") + L".vpl");
        return std::stoi(kit::output_of({"xmllint", "--xpath", "count(//file)", file}));
    };
    // Appended, the song is not played: its row shows that the add is done, before which a close would be refused.
    auto start_and_close = [&](int stored) {
        auto player = kit::start_player({L"/ADD", song}, kit::started::launched);
        EXPECT_TRUE(kit::wait_until([&] { return kit::rows_shown_by(player) == stored + 1; }));
        kit::pump_for(200);
        close();
        return player;
    };
    const auto first_run = start_and_close(0);
    const DWORD closed = GetTickCount();
    first_run.wait();
    // The added 1 keeps the divisor of the remainder below from being zero.
    const DWORD exit_ms = GetTickCount() - closed + 1;

    int entries = stored_entries(), kills = 0, early_kills = 0;
    for (int round = 0; kills < short_or_long(2, 50) && round < 200; ++round) {
        auto player = start_and_close(entries);
        // Only a player that is still running when the random wait is over counts as killed. One
        // that ended sooner costs a round, and 200 rounds are the limit.
        kills += WaitForSingleObject(player.handle(), random() % exit_ms) == WAIT_TIMEOUT;
        player.kill();

        // The list on disk may be the old one or the new one with one more song, and nothing in
        // between. What is found becomes the starting point of the next round.
        const int before = std::exchange(entries, stored_entries());
        ASSERT_THAT(entries, testing::AnyOf(before, before + 1));
        ASSERT_EQ(foreign.read(L"key"), L"kept");
        early_kills += entries == before;
    }
    std::printf("measured: %d kills in an exit of %lu ms, %d before the list was saved\n", kills, exit_ms, early_kills);
}

TEST_F(abused_player, plays_and_exits_with_damaged_settings) {
    const std::wstring song = kit::fixtures::mp3(), settings = kit::program_path(L"vumo_player.ini");
    std::string intact;
    const int rounds = short_or_long(2, 100);
    // The damage is done at the end of a round and met by the start of the next. Round 0 therefore
    // runs with intact settings, and with 2 rounds the starts 1 and 2 are the damaged ones.
    for (int round = 0; round <= rounds; ++round) {
        // Damaged settings may keep the song from playing: there is then no sign that it is listed.
        const auto player = kit::start_player({song}, kit::started::launched);
        HWND window = nullptr;
        ASSERT_TRUE(kit::wait_until([&] { return window = FindWindowW(L"VuMoMainWindow", nullptr); })) << round;
        kit::pump_for(600);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(player.wait(), 0u) << round;

        // The settings are read once, after the first exit. Every later damage starts from that
        // copy, so it neither piles up nor includes what a damaged run wrote back.
        std::string bytes = intact = round == 0 ? kit::read_file(settings) : intact;
        for (int count = 0; count < 8; ++count)
            bytes = with_awkward_number(bytes, random);
        // Odd rounds change eight numbers only, even rounds garble the result as well.
        kit::write_file(settings, round % 2 ? bytes : mutated(bytes, random));
        // Keeps a copy of what the next start will read, in case the player rewrites the file
        // itself.
        kit::temp_file(L"last settings.ini", kit::read_file(settings));
    }
    std::printf("measured: %d starts with damaged settings\n", rounds);
}

} // namespace
