// The voice effect chains with the test library's effects: the chain itself, the effect window worked with the mouse
// and the keys, what the settings file keeps, and a recording of the captured voice, judged by ffmpeg.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/dialog.h"
#include "contracts/action_set.h"
#include "contracts/effect_finder.h"
#include "contracts/session_manager.h"
#include "contracts/sound_effect.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/voice_effect_chain.h"
#include "session/windows/voice_effect_window.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <commctrl.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Control ids in the effect window, which the tests look up with GetDlgItem.
constexpr int listed_rows = 1054;
constexpr int available_list = 1004;
constexpr int add_button = 1005, remove_button = 1006, up_button = 1007, settings_button = 1011;

void store(const wchar_t* key, const wchar_t* value) {
    own_config_section().write(key, value);
}

std::wstring stored(const wchar_t* key) {
    return own_config_section().read(key);
}

std::vector<std::wstring> chain_names() {
    std::vector<std::wstring> names;
    for (sound_effect* effect : voice_effects().effects())
        names.emplace_back(effect->get_name());
    return names;
}

// Asks the loaded effect library for its own count, since the counter lives there. If the export
// is not found the result is -1, which no expected count equals.
int live_test_effects() {
    const auto count = reinterpret_cast<int (*)()>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"test_sound_effects.dll"), "live_test_effects")));
    return count ? count() : -1;
}

component* running_effect(const wchar_t* name) {
    return first_component<effect_finder>()->find(&sound_effect::kind, name);
}

// Frames of 16-bit stereo: left, right, left, right…
std::vector<std::int16_t> run_chain(std::vector<std::int16_t> samples) {
    // The chain may hand back more bytes than it was given, so the result is sized from the
    // output: 8 bytes through Stretch give 16, which is 8 samples. Taking the samples by value
    // keeps the caller's block intact, as Gain and Swap write in place.
    std::vector<std::byte> out;
    run_voice_effects(std::as_writable_bytes(std::span(samples)), mix_format, out);
    std::vector<std::int16_t> result(out.size() / 2);
    std::memcpy(result.data(), out.data(), out.size());
    return result;
}

class voice_chain : public testing::Test {
protected:
    // Runs before the member below is destroyed, so the effects are released while the library
    // that holds their code is still loaded.
    void TearDown() override { voice_effects().clear(); }
    kit::loaded_libraries libraries{kit::stage::initialised};
};

// Each row gives a stored value, the names that should load from it and the block after the chain.
// For Gain then Swap at the initial 50 percent, 100, -200 becomes 50, -100 and then -100, 50.
TEST_F(voice_chain, runs_the_stored_effects_in_order_on_each_block) {
    const std::vector<std::int16_t> block{100, -200, 300, -400};
    struct row {
        const wchar_t* stored;
        std::vector<std::wstring> chain;
        std::vector<std::int16_t> out;
    } rows[] = {
        {L"", {}, block},
        {L"swap", {L"Swap"}, {-200, 100, -400, 300}},
        {L"Gain|Swap", {L"Gain", L"Swap"}, {-100, 50, -200, 150}},
        // The second effect receives the first one's doubled length.
        {L"STRETCH|swap", {L"Stretch", L"Swap"}, {-200, 100, -200, 100, -400, 300, -400, 300}},
        // Damaged or out of date: what no effect has is skipped.
        {L"|Echo||Swap|", {L"Swap"}, {-200, 100, -400, 300}},
        // Never offered to the user, but loaded when stored.
        {L"speed|tempo", {L"Speed", L"TEMPO"}, block},
    };
    for (const auto& [value, chain, out] : rows) {
        store(L"record effect2", value);
        // Without this the next load would keep the previous row's chain, because a kind that is
        // already loaded is not read again.
        voice_effects().clear();
        voice_effects().load_chain(false);
        EXPECT_EQ(chain_names(), chain) << value;
        EXPECT_EQ(run_chain(block), out) << value;
        // Loaded effects and live objects must match in number, so neither a skipped name nor the
        // cleared chain of the row before may leave an object behind.
        EXPECT_EQ(live_test_effects(), static_cast<int>(chain.size())) << value << ": one of each, none leaked";
    }
}

// With no effects there is no copy: the same pointer comes back and the length is still reported.
// Starting at -1 shows that the length was really written, here 4 samples of 2 bytes, so 8.
TEST_F(voice_chain, an_empty_chain_hands_on_the_block_itself) {
    std::int16_t block[] = {1, 2, 3, 4};
    int bytes = -1;
    EXPECT_EQ(voice_effects().process(block, sizeof block, &bytes, &mix_format), block);
    EXPECT_EQ(bytes, static_cast<int>(sizeof block));
}

TEST_F(voice_chain, keeps_the_effects_it_runs_across_a_rebuild_and_releases_the_rest) {
    voice_effects().rebuild({L"Gain", L"Swap"});
    // Kept to compare addresses after the next rebuild: the same object must go on running, so
    // that an effect does not lose its state when the chain is edited.
    component* swap = running_effect(L"SWAP");
    ASSERT_TRUE(swap);
    EXPECT_TRUE(running_effect(L"gain"));
    // The finder has to compare the kind as well as the name, as Swap is running at this point.
    EXPECT_FALSE(first_component<effect_finder>()->find(&effect_finder::kind, L"Swap")) << "another kind";

    voice_effects().rebuild({L"Swap", L"Stretch"});
    EXPECT_EQ(running_effect(L"Swap"), swap);
    EXPECT_FALSE(running_effect(L"Gain"));
    // Swap was carried over, Stretch created and Gain released, so two remain. A second Swap made
    // by mistake would give three.
    EXPECT_EQ(live_test_effects(), 2);

    // A name given twice runs two effects.
    voice_effects().rebuild({L"Swap", L"Swap"});
    EXPECT_EQ(live_test_effects(), 2);
    // Two swaps cancel out, 1, 2 to 2, 1 and back, so unchanged samples together with a count of
    // two show that both ran.
    EXPECT_EQ(run_chain({1, 2}), (std::vector<std::int16_t>{1, 2}));

    voice_effects().clear();
    EXPECT_EQ(live_test_effects(), 0);
}

// Loading the kind that is already in place leaves the chain alone, even though its stored value
// has changed in between. Going to the other kind and back is what makes the new value take
// effect.
TEST_F(voice_chain, reads_a_kind_again_only_when_the_other_kind_was_loaded) {
    store(L"record effect2", L"Swap");
    store(L"cast effect2", L"Gain");
    voice_effects().load_chain(false);
    EXPECT_THAT(chain_names(), ElementsAre(L"Swap"));
    store(L"record effect2", L"Stretch");
    voice_effects().load_chain(false);
    EXPECT_THAT(chain_names(), ElementsAre(L"Swap"));
    voice_effects().load_chain(true);
    EXPECT_THAT(chain_names(), ElementsAre(L"Gain"));
    voice_effects().load_chain(false);
    EXPECT_THAT(chain_names(), ElementsAre(L"Stretch"));
}

// The effect window of a record or cast window, opened by its effect button.
class effect_window : public testing::Test {
protected:
    // Keys reach the dialogs as the host's loop hands them on.
    void SetUp() override {
        kit::set_message_filter([](MSG& message) {
            // Iterates over a copy, since a dialog may close and leave the list while it handles
            // the message. The first dialog that takes the message ends the search.
            return std::ranges::any_of(std::vector(*core::get_dlglist()),
                                       [&](dialog* open) { return open->pretranslate_message(&message); });
        });
    }

    // Closes the session window if the test left it open, and waits, because closing it also
    // closes the effect window and stores its lists. The chain is cleared only after that. A test
    // that never opened a window passes straight through, as IsWindow is false for null.
    void TearDown() override {
        kit::set_message_filter({});
        if (IsWindow(session_window_))
            PostMessageW(session_window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(session_window_); }));
        voice_effects().clear();
    }

    // Remembers the session window for TearDown and returns the effect window. The two numbers are
    // the effect button's command id in the cast and the record window.
    HWND open(bool cast) {
        const auto manager = first_component<session_manager>();
        session_window_ = cast ? manager->open_cast_window() : manager->open_record_window();
        EXPECT_TRUE(session_window_);
        take_messages();
        // Sent rather than posted, so the command has been handled on return and the effect window
        // can be asked for at once.
        SendMessageW(session_window_, WM_COMMAND, cast ? 607 : 711, 0);
        const HWND effects = voice_effect_window();
        EXPECT_TRUE(effects);
        kit::activate(effects);
        return effects;
    }

    static HWND rows(HWND window) { return GetDlgItem(window, listed_rows); }

    static std::vector<std::wstring> row_texts(HWND window) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < ListView_GetItemCount(rows(window)); ++row) {
            wchar_t text[256] = {};
            ListView_GetItemText(rows(window), row, 0, text, 256);
            texts.emplace_back(text);
        }
        return texts;
    }

    static std::vector<bool> ticks(HWND window) {
        std::vector<bool> ticked;
        for (int row = 0; row < ListView_GetItemCount(rows(window)); ++row)
            ticked.push_back(ListView_GetCheckState(rows(window), row) != FALSE);
        return ticked;
    }

    static std::vector<std::wstring> available(HWND window) {
        std::vector<std::wstring> texts;
        const HWND box = GetDlgItem(window, available_list);
        for (int index = 0; index < SendMessageW(box, LB_GETCOUNT, 0, 0); ++index) {
            wchar_t text[256] = {};
            SendMessageW(box, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }

    // Screen point at a distance x from the row's left edge, halfway down the row. The tests use 8
    // to hit the check box, which switches the tick, and 40 to hit the text, which only selects.
    static POINT row_point(HWND window, int row, int x) {
        RECT place{};
        ListView_GetItemRect(rows(window), row, &place, LVIR_BOUNDS);
        return kit::point_in(rows(window), place.left + x, (place.top + place.bottom) / 2);
    }

    static void click_button(HWND window, int id) { kit::click(kit::centre_of(GetDlgItem(window, id))); }

    static void choose_available(HWND window, const wchar_t* name) {
        const HWND box = GetDlgItem(window, available_list);
        // Starting at -1 searches the whole list. The name must be present, because the index
        // found goes straight into the rectangle query.
        const auto index = SendMessageW(box, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name));
        RECT place{};
        SendMessageW(box, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&place));
        kit::click(kit::point_in(box, place.left + 10, (place.top + place.bottom) / 2));
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
    HWND session_window_ = nullptr;
};

// Walks one list through adding, ticking, moving, unticking and removing. Changes to the ticked
// rows reach the running chain at once, while the settings are checked only after the window has
// closed.
TEST_F(effect_window, lists_orders_and_ticks_the_record_effects_and_stores_them_on_closing) {
    // No effect is called Echo, so its row must show unticked and still survive to the stored list
    // at the end.
    store(L"record effect", L"Swap|Echo");
    store(L"record effect2", L"Swap");
    const HWND window = open(false);
    EXPECT_EQ(kit::title_of(window), L"이펙트");
    // Asking again while the window is open returns the same window instead of a second one.
    EXPECT_EQ(voice_effects().open_effect_window(session_window_), window) << "once";
    EXPECT_EQ(row_texts(window), (std::vector<std::wstring>{L"Swap", L"Echo"}));
    EXPECT_EQ(ticks(window), (std::vector<bool>{true, false})) << "no effect is called Echo";
    // Effects already in the list are left out, and so are Speed and TEMPO, which the library
    // registers but the user must not see.
    EXPECT_THAT(available(window), UnorderedElementsAre(L"Gain", L"Stretch"));
    kit::screenshot(L"voice_effect_window", window);
    kit::screenshot(L"voice_effect_window_on_the_desk");

    choose_available(window, L"Gain");
    click_button(window, add_button);
    ASSERT_TRUE(kit::wait_until([&] { return row_texts(window).size() == 3; }));
    EXPECT_THAT(available(window), ElementsAre(L"Stretch"));
    // An added effect goes to the end, unticked and selected. It does not run until it is ticked,
    // and the up button can move it without another click.
    EXPECT_EQ(ticks(window), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ListView_GetNextItem(rows(window), -1, LVNI_SELECTED), 2);

    kit::click(row_point(window, 2, 8));
    // The chain is the ticked rows from top to bottom, so Echo between the two is passed over.
    ASSERT_TRUE(kit::wait_until([] { return chain_names() == std::vector<std::wstring>{L"Swap", L"Gain"}; }));
    // Up past a row that is not ticked leaves the chain as it was; once more puts Gain first.
    click_button(window, up_button);
    ASSERT_TRUE(kit::wait_until([&] { return row_texts(window)[1] == L"Gain"; }));
    // The tick moves with its row: Gain is now row 1 and still ticked, Echo is row 2 and still
    // not.
    EXPECT_EQ(ticks(window), (std::vector<bool>{true, true, false}));
    click_button(window, up_button);
    ASSERT_TRUE(kit::wait_until([] { return chain_names() == std::vector<std::wstring>{L"Gain", L"Swap"}; }));
    EXPECT_EQ(row_texts(window), (std::vector<std::wstring>{L"Gain", L"Swap", L"Echo"}));

    // The space key unticks the selected row.
    kit::click(row_point(window, 1, 40));
    // The space key acts on the selected row, so the selection must have arrived at row 1, which
    // is Swap, before the key is pressed.
    ASSERT_TRUE(kit::wait_until([&] { return ListView_GetNextItem(rows(window), -1, LVNI_SELECTED) == 1; }));
    kit::press_key("space");
    ASSERT_TRUE(kit::wait_until([] { return chain_names() == std::vector<std::wstring>{L"Gain"}; }));
    kit::screenshot(L"voice_effect_window_ordered", window);

    click_button(window, remove_button);
    ASSERT_TRUE(kit::wait_until([&] { return row_texts(window).size() == 2; }));
    // Swap was still selected, so it was the row removed, and it can be added again.
    EXPECT_THAT(available(window), UnorderedElementsAre(L"Stretch", L"Swap"));

    kit::press_key("Escape");
    // The lists are stored as the window closes, so reading them before it is gone could still
    // give the old values.
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_EQ(stored(L"record effect"), L"Gain|Echo");
    EXPECT_EQ(stored(L"record effect2"), L"Gain");
    EXPECT_EQ(stored(L"cast effect"), L"");
    // Closing the effect window must not stop the effects, since the session window is still open.
    EXPECT_THAT(chain_names(), ElementsAre(L"Gain"));
}

// Starts with only the record keys filled, so anything that appears in the cast window must have
// come from the wrong keys.
TEST_F(effect_window, keeps_the_cast_list_apart_from_the_record_list) {
    store(L"record effect", L"Swap");
    store(L"record effect2", L"Swap");
    const HWND window = open(true);
    EXPECT_TRUE(chain_names().empty());
    EXPECT_EQ(row_texts(window), std::vector<std::wstring>{});
    choose_available(window, L"Stretch");
    click_button(window, add_button);
    ASSERT_TRUE(kit::wait_until([&] { return row_texts(window).size() == 1; }));
    kit::click(row_point(window, 0, 8));
    ASSERT_TRUE(kit::wait_until([] { return chain_names() == std::vector<std::wstring>{L"Stretch"}; }));

    // The effect window closes with its session window.
    PostMessageW(session_window_, WM_CLOSE, 0, 0);
    // Nobody closes the effect window directly here, yet it must have stored its lists just as it
    // does on Escape.
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_EQ(stored(L"cast effect"), L"Stretch");
    EXPECT_EQ(stored(L"cast effect2"), L"Stretch");
    EXPECT_EQ(stored(L"record effect2"), L"Swap");

    // The record window's action opens the window on the record list.
    ASSERT_TRUE(first_component<session_manager>()->open_record_window());
    // From here TearDown has the record window to close, as the cast window is on its way out.
    session_window_ = kit::wait_for_window(L"녹음하기");
    // Opening the record window replaces the cast chain with the stored record chain, before any
    // effect window is shown.
    EXPECT_THAT(chain_names(), ElementsAre(L"Swap"));
    const auto actions = find_component<action_set>(
        [](action_set& each) { return *each.get_set_id() == make_guid("{65245352-B68E-4ECC-A710-DE04924B6A6C}"); });
    // The same effect window is reached by the action instead of the button that open() presses.
    actions->execute(9, {});
    ASSERT_TRUE(voice_effect_window());
    EXPECT_EQ(row_texts(voice_effect_window()), std::vector<std::wstring>{L"Swap"});
    EXPECT_EQ(ticks(voice_effect_window()), std::vector<bool>{true});
}

TEST_F(effect_window, opens_one_settings_page_of_the_selected_effect) {
    store(L"record effect", L"Gain");
    store(L"record effect2", L"Gain");
    const HWND window = open(false);
    click_button(window, settings_button);
    // That no page appears cannot be waited for, so this pumps for a fixed time and then counts:
    // the session window and the effect window.
    kit::pump_for(300);
    EXPECT_EQ(kit::visible_windows_without_tips(GetCurrentProcessId()).size(), 2u) << "nothing is selected";

    // On the text, not the check box, so that Gain stays ticked and in the chain for the samples
    // run below.
    kit::click(row_point(window, 0, 40));
    click_button(window, settings_button);
    const HWND page = kit::wait_for_window(L"Gain 설정");
    click_button(window, settings_button);
    kit::pump_for(300);
    // The third window is the page from the first click; the second click must add none.
    EXPECT_EQ(kit::visible_windows_without_tips(GetCurrentProcessId()).size(), 3u) << "one page at a time";
    kit::activate(page);
    kit::screenshot(L"voice_effect_settings", page);

    // The number box is not a direct child of the window. The inner call finds the window's first
    // child, which holds the page, and the outer one the edit box within it.
    const HWND box = FindWindowExW(FindWindowExW(page, nullptr, nullptr, nullptr), nullptr, L"Edit", nullptr);
    ASSERT_TRUE(box);
    SetWindowTextW(box, L"25");
    kit::press_key("Return");
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(page); }));
    // The running effect reads the gain for each sample, so 25 percent applies without rebuilding
    // the chain: 400 becomes 100 and -800 becomes -200.
    EXPECT_EQ(run_chain({400, -800}), (std::vector<std::int16_t>{100, -200}));

    // Closed, it opens again.
    click_button(window, settings_button);
    const HWND again = kit::wait_for_window(L"Gain 설정");
    PostMessageW(again, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(again); }));
}

TEST_F(effect_window, the_recorded_voice_carries_the_record_effects) {
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"녹음"); });
    store(L"record effect2", L"Swap|Gain");
    // The desk's capture device hears its speakers, where another program plays the voice on the left only.
    kit::sound voice = kit::tone(1000, 20, 0.5, 44100, 1);
    kit::sound left_only{.rate = 44100, .channels = 2};
    // Each mono sample becomes a frame with silence on the right, so a swap shows as sound
    // changing sides.
    for (double sample : voice.samples)
        left_only.samples.insert(left_only.samples.end(), {sample, 0.0});
    kit::recorder speakers;
    kit::background_tool speaker({"paplay", kit::linux_path(kit::fixtures::wav(left_only))});
    // The tool needs time to start, and recording before it plays would put silence at the head of
    // the file.
    ASSERT_TRUE(speakers.wait_for_sound());

    const HWND window = first_component<session_manager>()->open_record_window();
    session_window_ = window;
    ASSERT_TRUE(window);
    take_messages();
    kit::activate(window);
    kit::click(kit::point_in(window, 226, 183));
    // Voice capture has to be on before the recording starts, or the effects would have nothing to
    // work on.
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_voice_on(); }));
    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_started(); }));
    // Taken from the speakers while the recording runs, so levels are compared with what was
    // really played and the playback volume cancels out.
    const auto heard = speakers.next(3);
    kit::message_shown_by([&] { kit::click(kit::point_in(window, 121, 22)); }); // where the recording went
    ASSERT_TRUE(kit::wait_until([] { return !sessions().is_started(); }));

    const auto names = kit::names_in(settings.get().record.folder);
    ASSERT_EQ(names.size(), 1u);
    const auto decoded = kit::ffmpeg::decode(settings.get().record.folder + L"\\" + names[0]);
    ASSERT_GT(decoded.seconds(), 2.5);
    // Leaves out half a second at each end, so starting and stopping do not disturb the levels.
    // The length check above guarantees that more than 1.5 seconds remain.
    const auto middle = decoded.between(0.5, decoded.seconds() - 0.5);
    const double source = kit::rms(heard.channel(0));
    // Swapped, and at half the amplitude.
    EXPECT_NEAR(kit::decibels(kit::rms(middle.channel(1)) / source), kit::decibels(0.5), 0.5);
    // The left side now carries the silent right channel. The limit of -40 dB, a hundredth of the
    // source's amplitude, allows for some noise.
    EXPECT_LT(kit::decibels(kit::rms(middle.channel(0)) / source), -40);
    // Shows that the sound on the right is the tone itself and not noise that happens to have the
    // right level.
    EXPECT_NEAR(kit::dominant_frequency(middle.channel(1)), 1000, 5);
}

} // namespace
