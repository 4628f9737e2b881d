/*
 * Checks how key presses reach commands: through the bindings of a window, the action file, global
 * hotkeys and the media key poller. Tests put the focus into a chosen control, press keys and
 * compare the names that the sample items announce. Settings files are written first and followed
 * by restart, since they are read when the program starts.
 */
#include "common/core/config_section.h"
#include "common/services/shortcut_edit.h"
#include "contracts/action_manager.h"
#include "contracts/action_set.h"
#include "contracts/media_key_poller.h"
#include "tests/common/services/sample_components.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/wait.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(services, a_key_runs_once_in_the_window_it_is_addressed_to_and_not_while_typing) {
    keyed_window list(playlist_window_scope, playlist_window_context);
    // Holds pairs that differ in a modifier alone, ctrl+t and t, shift+j and j. One press of each
    // pair runs an item, so a modifier too many or too few must not match.
    const std::vector<std::string> keys = {"l", "ctrl+t", "t", "shift+j", "j", "Delete", "m"};

    main.focus(keyed_window::button);
    EXPECT_THAT(run_by(keys), ElementsAre(L"Open", L"Tools|Two", L"Jump"));
    list.focus(keyed_window::button);
    // The same keys now give Look instead of Open, and Delete and m, which did nothing in the main
    // window, run Remove and Mark.
    EXPECT_THAT(run_by(keys), ElementsAre(L"Look", L"Tools|Two", L"Jump", L"Remove", L"Mark"));
    list.focus(keyed_window::text_box);
    EXPECT_THAT(run_by(keys), ElementsAre(L"Tools|Two")) << "the box has no use for Ctrl+T";
}

// A key held past the keyboard's repeat delay repeats its binding, but only in the window that took its press: a
// dialog closed by it hands the focus to a window whose binding of the key would run otherwise.
TEST_F(services, a_held_key_repeats_only_in_the_window_that_took_its_press) {
    keyed_window list(playlist_window_scope, playlist_window_context);
    main.focus(keyed_window::button);
    announced.clear();
    kit::key_down("l");
    // Three runs from one press prove that the key is repeating before the focus moves.
    ASSERT_TRUE(kit::wait_until([] { return std::ranges::count(announced, L"Open") >= 3; }));
    list.focus(keyed_window::button);
    // The key is still down here, which gives repeats the time to reach the list window if they
    // were let through.
    kit::pump_for(600);
    kit::key_up("l");
    // Lets the release be handled first, so that the next press counts as a new one and not as a
    // repeat.
    kit::pump_messages();
    EXPECT_EQ(std::ranges::count(announced, L"Look"), 0) << "the repeats reached the window that took the focus";
    EXPECT_THAT(run_by({"l"}), ElementsAre(L"Look")) << "a new press runs there";
}

TEST_F(services, a_box_keeps_the_keys_that_edit_in_it_and_a_shortcut_box_every_key) {
    // Position 0 is the item Jump and position 1 is Idle. Ctrl+C edits in a text box, so the box
    // keeps it and Jump does not run; Ctrl+S has no use there and runs Idle.
    kit::write_file(kit::program_path(L"vumo_action.xml"),
                    "<Action><node action_key='{525E12D4-2C6E-419F-9386-71A90081BE97}' pos='0'>Ctrl+C</node>"
                    "<node action_key='{525E12D4-2C6E-419F-9386-71A90081BE97}' pos='1'>Ctrl+S</node></Action>");
    restart();
    main.focus(keyed_window::text_box);
    EXPECT_THAT(run_by({"ctrl+c", "ctrl+s", "s"}), ElementsAre(L"Idle"));

    shortcut_edit capture;
    // Once attached, the shortcut box takes even Ctrl+S, which the plain box let through one step
    // earlier.
    capture.attach(GetDlgItem(main.hwnd, keyed_window::text_box), [](const std::wstring&) {});
    EXPECT_THAT(run_by({"ctrl+s"}), IsEmpty());
}

TEST_F(services, the_action_file_replaces_the_keys_of_the_sets_that_it_names) {
    // Position -7 and the key 'nonsense' match nothing and are ignored, without spoiling the node
    // before them.
    kit::write_file(kit::program_path(L"vumo_action.xml"),
                    "<Action><node action_key='{525E12D4-2C6E-419F-9386-71A90081BE97}' pos='1'>Ctrl+Shift+F5</node>"
                    "<node action_key='{525E12D4-2C6E-419F-9386-71A90081BE97}' pos='-7'>K</node>"
                    "<node action_key='nonsense'>K</node></Action>");
    restart();
    keyed_window list(playlist_window_scope, playlist_window_context);
    list.focus(keyed_window::button);

    // j runs nothing: the file names Jump's set but gives Jump no key, and the defaults of a named
    // set no longer apply. Mark keeps m because its set is not in the file.
    EXPECT_THAT(run_by({"j", "k", "ctrl+shift+F5", "m"}), ElementsAre(L"Idle", L"Mark"));
}

TEST_F(services, a_global_hotkey_runs_its_item_unless_that_is_disabled) {
    // Two nodes claim Ctrl+Shift+F7 and the first, Exit, gets it. The name of Two is found
    // although key text follows its tab, and "Ctrl+f8" is read whatever its case.
    kit::write_file(kit::program_path(L"vumo_hotkey.xml"),
                    "<Hotkey><enable>1</enable><node type='2' name='Exit'>Ctrl+Shift+F7</node>"
                    "<node type='0' name='Tools|One'>Ctrl+Shift+F7</node>"
                    "<node type='0' name='Tools|Two&#9;Ctrl + T'>Ctrl+f8</node>"
                    "<node type='0' name='Open&#9;L'>Alt+Nonsense</node></Hotkey>");
    restart();
    // A text box has the focus, where window bindings give way to typing; global hotkeys must run
    // even so.
    main.focus(keyed_window::text_box);

    EXPECT_THAT(run_by({"ctrl+shift+F7", "ctrl+F8"}), ElementsAre(L"Exit", L"Tools|Two"));
    two_is_disabled = true;
    EXPECT_THAT(run_by({"ctrl+F8"}), IsEmpty());
    // Windows refuses a combination that is already registered. Success therefore shows that
    // "Alt+Nonsense" was dropped and not registered as Alt without a key.
    EXPECT_TRUE(RegisterHotKey(nullptr, 1, MOD_ALT, 0));
}

struct key_log : media_key_handler {
    void play_pause() override { text += "play "; }
    void previous() override { text += "previous "; }
    void next() override { text += "next "; }
    void stop() override { text += "stop "; }
    void volume_down() override { text += "down "; }
    void volume_up() override { text += "up "; }
    void mute() override { text += "mute "; }
    std::string text;
};

TEST_F(services, each_press_of_a_media_key_reaches_the_handler) {
    key_log log;
    auto poller = first_component<media_key_poller>();
    ASSERT_TRUE(poller->is_enabled());
    poller->set_handler(&log);

    // By scan code, since the desk's keyboard map has no media keys.
    const std::pair<BYTE, std::string> keys[] = {{0x22, "play "}, {0x10, "previous "}, {0x19, "next "}, {0x24, "stop "},
                                                 {0x2E, "down "}, {0x30, "up "},       {0x20, "mute "}};
    for (const auto& [scan_code, expected] : keys) {
        log.text.clear();
        // The virtual key is the same for all seven, so the handler's answer can depend on the
        // scan code alone: 0x19 must give "next " although the event says stop.
        for (DWORD direction : {0, KEYEVENTF_KEYUP})
            keybd_event(VK_MEDIA_STOP, scan_code, KEYEVENTF_EXTENDEDKEY | direction, 0);
        // The poller notices a press some time after it was sent, so the result has to be waited
        // for.
        EXPECT_TRUE(kit::wait_until([&] { return !log.text.empty(); }, 3000));
        EXPECT_EQ(log.text, expected);
    }
}

// Has the signature of DirectInput8Create, because calls through the replaced import arrive here,
// and fails each time.
HRESULT WINAPI no_direct_input(HINSTANCE, DWORD, REFIID, void**, void*) {
    return E_FAIL;
}

TEST_F(services, media_keys_that_fail_to_start_stay_the_users_choice) {
    // Must come before restart, which starts the poller again and so makes it call the replaced
    // function.
    kit::replace_import(L"vumo_common.dll", L"dinput8.dll", "DirectInput8Create",
                        reinterpret_cast<void*>(no_direct_input));
    restart();
    EXPECT_FALSE(first_component<media_key_poller>()->is_enabled());
    // A second restart would bring to light a failure that had been saved as a setting: the stored
    // value must still be 1.
    restart();
    EXPECT_EQ(config_section(L"app").read(L"multimeia_key"), L"1");

    // A direct request to turn the keys off is the user's choice, and so it is saved as 0.
    first_component<media_key_poller>()->enable(false);
    restart();
    EXPECT_EQ(config_section(L"app").read(L"multimeia_key"), L"0");
}

} // namespace
