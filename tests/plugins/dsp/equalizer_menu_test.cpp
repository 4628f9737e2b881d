/*
 * Runs the equalizer's menu commands and dialogs and checks them from three sides: what a listener
 * hears, what the preset file holds and what the settings store. The fixture is itself the
 * listener; it notes the calls as words in one text and keeps the last bands. Dialogs block the
 * command that opens them, so in_dialog works them while the command is still running. A restart
 * reloads the libraries and registers the listener again.
 */
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "contracts/equalizer.h"
#include "plugins/dsp/equalizer/resource.h"
#include "shared/equalizer/preset_file.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/plugins/dsp/support.h"

#include <gtest/gtest.h>

namespace {

// The first value has a fraction to tell the two stores apart: presets keep -2.7, the settings
// keep -2.
const band_values crisp{-2.7, 0, 2, 3, 2, 0, -2, -5, -2, 3, 0};
const band_values flat(equalizer_value_count);

class equalizer_menu : public testing::Test, public eq_listener {
protected:
    equalizer_menu() { restart(); }

    void restart() {
        libraries.reset();
        libraries.emplace(kit::stage::initialised);
        // Cleared before the listener is added, because adding it reports the current state at
        // once: "off bands " for new settings.
        heard.clear();
        first_component<equalizer>()->add_listener(this);
    }
    void on_enabled(bool enabled) override { heard += enabled ? "on " : "off "; }
    void on_preset() override { heard += "preset "; }
    void on_bands(const double* now) override {
        heard += "bands ";
        // Copies the values, so a test can compare them after the call has returned.
        values.assign(now, now + equalizer_value_count);
    }

    // Runs one of the commands for the user's own presets, and hands `user` the dialog that it opens.
    static void in_dialog(const std::wstring& command, const wchar_t* title, std::function<void(HWND)> user) {
        // The first function stays inside the menu command until the dialog closes; the second
        // must therefore end with the dialog closed. The title may also be a window class, as with
        // the file dialogs below.
        kit::meanwhile([&] { menu_entry(L"Equalizer|Preset|사용자 정의|" + command).run(); },
                       [&] {
                           const HWND dialog = kit::wait_for_window(title);
                           kit::activate(dialog);
                           user(dialog);
                       });
    }
    static POINT first_row(HWND dialog) { return kit::point_in(GetDlgItem(dialog, IDC_PRESETS), 20, 6); }

    std::optional<kit::loaded_libraries> libraries;
    // Opens the same file as the menu commands, so a test can prepare and inspect presets without
    // the dialogs.
    const preset_file store{kit::program_path(L"vumo_equalizer.xml"), equalizer_value_count};
    std::string heard;
    band_values values;
};

TEST_F(equalizer_menu, the_switch_and_a_preset_reach_the_listeners_and_survive_a_restart) {
    EXPECT_TRUE(menu_entry(L"Equalizer|Reset").has_radio_mark());
    menu_entry(L"Equalizer|사용").run();
    menu_entry(L"Equalizer|Preset|Rock|Crisp").run();
    // "off bands " comes from adding the listener, "on " from the switch, and "bands preset " from
    // the chosen preset.
    EXPECT_EQ(heard, "off bands on bands preset ");
    EXPECT_EQ(values, crisp);
    EXPECT_TRUE(menu_entry(L"Equalizer|사용").is_checked());
    EXPECT_TRUE(menu_entry(L"Equalizer|Preset|Rock|Crisp").has_radio_mark());
    EXPECT_FALSE(menu_entry(L"Equalizer|Reset").has_radio_mark());

    restart();
    // The fraction is cut off, not rounded: -2.7 is stored as -2, and the restarted equalizer
    // reports -2 as well.
    EXPECT_EQ(config_section(L"vumo_dsp_equalizer.dll").read(L"bands"), L"-2,0,2,3,2,0,-2,-5,-2,3,0,");
    EXPECT_EQ(heard, "on bands ");
    EXPECT_EQ(values, (band_values{-2, 0, 2, 3, 2, 0, -2, -5, -2, 3, 0}));
}

TEST_F(equalizer_menu, presets_are_saved_loaded_and_deleted_by_name) {
    // Stored in lower case, so that saving "Rock" below must be refused as a duplicate in spite of
    // the capital.
    ASSERT_TRUE(store.add(L"rock", flat));
    menu_entry(L"Equalizer|Preset|Rock|Crisp").run();
    in_dialog(L"저장", L"이퀄라이저 저장", [](HWND dialog) {
        // Return with an empty name field brings a message and leaves the dialog open for the next
        // attempt.
        kit::press_key("Return");
        EXPECT_EQ(answer_message_box(), L"저장할 프리셋의 이름을 입력하세요");
        SetDlgItemTextW(dialog, IDC_NAME, L"Rock");
        kit::click(kit::centre_of(GetDlgItem(dialog, IDC_ACCEPT)));
        EXPECT_EQ(answer_message_box(), L"프리셋의 이름이 중복 되었습니다");
        // This preset has to come up in the first row of the later dialogs, although "rock" was
        // stored before it.
        SendDlgItemMessageW(dialog, IDC_NAME, WM_SETTEXT, 0, LPARAM(L"a 내 설정"));
        kit::screenshot(L"equalizer_save_preset", dialog);
        kit::click(kit::centre_of(GetDlgItem(dialog, IDC_ACCEPT)));
    });
    EXPECT_EQ(store.load(L"a 내 설정"), crisp);

    // Sets the bands back, so that the values checked after loading can come from the preset
    // alone.
    menu_entry(L"Equalizer|Reset").run();
    in_dialog(L"불러 오기", L"이퀄라이저 불러오기", [](HWND dialog) {
        kit::press_key("Return");
        EXPECT_EQ(answer_message_box(), L"프리셋의 이름을 선택하세요");
        kit::screenshot(L"equalizer_load_preset", dialog);
        kit::double_click(first_row(dialog));
    });
    EXPECT_EQ(values, crisp);

    in_dialog(L"삭제", L"이퀄라이저 삭제", [this](HWND dialog) {
        kit::double_click(first_row(dialog));
        // A double click asks before it deletes. No keeps both presets and the dialog, and the
        // button then removes the selected one.
        EXPECT_EQ(answer_message_box(IDNO), L"삭제 하시겠습니까?");
        EXPECT_EQ(store.names().size(), 2u);
        kit::click(kit::centre_of(GetDlgItem(dialog, IDC_ACCEPT)));
    });
    EXPECT_EQ(store.names(), std::vector<std::wstring>{L"rock"});
}

TEST_F(equalizer_menu, without_stored_presets_loading_and_deleting_say_how_to_store_one) {
    // Drops the report from adding the listener, so an empty text at the end proves that neither
    // command touched the equalizer.
    heard.clear();
    for (const wchar_t* command : {L"불러 오기", L"삭제"}) {
        const std::wstring shown =
            kit::message_shown_by([&] { menu_entry(std::wstring(L"Equalizer|Preset|사용자 정의|") + command).run(); });
        EXPECT_EQ(shown, L"저장된 프리셋이 없습니다\n사용자 정의 > 저장으로 지금의 이퀄라이저를 저장하세요");
    }
    EXPECT_EQ(heard, "");
}

TEST_F(equalizer_menu, a_preset_that_cannot_be_written_is_reported) {
    // A directory that bears the file's name makes every attempt to write the file fail.
    ASSERT_TRUE(CreateDirectoryW(kit::program_path(L"vumo_equalizer.xml").c_str(), nullptr));
    in_dialog(L"저장", L"이퀄라이저 저장", [](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_NAME, L"Mine");
        kit::click(kit::centre_of(GetDlgItem(dialog, IDC_ACCEPT)));
        EXPECT_EQ(answer_message_box(), preset_write_failure);
        // The dialog stays open after the failure and has to be closed, or the menu command would
        // not return. Posting the message does not wait for the dialog to handle it.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
}

TEST_F(equalizer_menu, a_preset_travels_through_a_file) {
    const auto enter = [](std::wstring path) {
        // The path is captured by value because the returned function runs after enter has ended.
        return [path](HWND) {
            kit::type_text(to_utf8(path));
            kit::press_key("Return");
        };
    };
    menu_entry(L"Equalizer|Preset|Rock|Crisp").run();
    // "#32770" is the window class of system dialogs. The name is typed without an extension, and
    // the file must get ".veq".
    in_dialog(L"파일 저장", L"#32770", enter(kit::temp_path(L"mine")));
    ASSERT_TRUE(kit::exists(kit::temp_path(L"mine.veq")));

    menu_entry(L"Equalizer|Reset").run();
    heard.clear();
    in_dialog(L"파일 열기", L"#32770", enter(kit::temp_path(L"mine.veq")));
    // Loading a file reports the bands and the preset but not the switch. Like a stored preset,
    // the file keeps the fraction of -2.7.
    EXPECT_EQ(heard, "bands preset ");
    EXPECT_EQ(values, crisp);
}

} // namespace

TEST(equalizer_settings, a_new_file_gets_the_switch_before_the_values_and_a_restart_keeps_the_bytes) {
    { kit::loaded_libraries libraries(kit::stage::initialised); }
    // The libraries above were loaded and unloaded without any command, so a plain start and exit
    // must write both keys, in this order.
    EXPECT_EQ(kit::settings_keys("vumo_dsp_equalizer.dll"), (std::vector<std::string>{"apply", "bands"}));

    // The text has the form that the program writes, with the comma after the last value; without
    // it the comparison of bytes would prove less.
    kit::store_settings(L"vumo_dsp_equalizer.dll", L"apply=on\nbands=-2,0,2,3,2,0,-2,-5,-2,3,7,");
    const std::string before = kit::settings_file();
    { kit::loaded_libraries libraries(kit::stage::initialised); }
    EXPECT_EQ(kit::settings_file(), before);
}
