// The "Record Device" page in the options window, the record mixer dialog of the two session windows, and what the
// session makes of the sound card, all on the cards of the fake mixer.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/main_window.h"
#include "contracts/menu_manager.h"
#include "contracts/session_manager.h"
#include "session/capture/mixer_lines.h"
#include "session/session_control.h"
#include "session/session_settings.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"
#include "tests/session/fake_mixer.h"
#include "ui/options/resource.h"

#include <commctrl.h>
#include <gmock/gmock.h>

#include <optional>

namespace {

using testing::ElementsAre;

constexpr DWORD volume_type = MIXERCONTROL_CONTROLTYPE_VOLUME, mute_type = MIXERCONTROL_CONTROLTYPE_MUTE;
constexpr DWORD mux_type = MIXERCONTROL_CONTROLTYPE_MUX;

// The library's section, which in this program is named after the program itself.
std::wstring stored(const wchar_t* key) {
    return own_config_section().read(key);
}

std::vector<std::wstring> choices_of(HWND page, int id) {
    std::vector<std::wstring> texts;
    const HWND box = GetDlgItem(page, id);
    for (int index = 0; index < SendMessageW(box, CB_GETCOUNT, 0, 0); ++index) {
        wchar_t text[256] = {};
        // CB_GETLBTEXT is given no buffer size, so the buffer has to be larger than the longest
        // entry of the lists read here.
        SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// Returns -1 (CB_ERR) where nothing is chosen, which the tests expect for a line that the card
// lacks.
int chosen(HWND page, int id) {
    return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
}

// As the user picks a choice of a drop-down list: the page hears of it as of a click.
void pick(HWND page, int id, int index) {
    const HWND box = GetDlgItem(page, id);
    SendMessageW(box, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL sends no notification, so the one that a user's choice would bring is sent
    // here, with the list's window as its last parameter.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

// Reads the child control 0xFFFF, which holds the text of a message box. The box must still be
// open, and text beyond 511 characters is cut.
std::wstring message_text(HWND box) {
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    return text;
}

// Prepares the sound system before any library is loaded: the constructor installs the fake cards
// and writes the chosen capture device, and the test bodies load the libraries afterwards, so the
// settings find the device in place. Device 0 is not written, as it is what the settings hold
// without an entry.
class on_fake_cards : public testing::Test {
protected:
    explicit on_fake_cards(int capture_device = 0) {
        cards->install();
        if (capture_device)
            own_config_section().write_int(L"capture_device", capture_device);
    }

    std::shared_ptr<fake_sound_system> cards = four_cards();
};

// The second capture device, whose card records through a mux.
class on_the_mux_card : public on_fake_cards {
protected:
    on_the_mux_card() : on_fake_cards(1) {}
};

TEST_F(on_the_mux_card, the_settings_and_the_session_steer_the_chosen_card) {
    // 13107 is a fifth of 65535, so the wave line stands at 200 thousandths before the settings
    // take anything from the card.
    cards->set_values(1, 1, 1, volume_type, {13107, 13107});
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        EXPECT_EQ(cards->opens, 0) << "the start opens no mixer";
        // What the first window, page or session does.
        settle_mixer_defaults();
        // These values come from the card's present state: 13107 * 1000 / 65535 = 200 as the music
        // volume of both kinds of session, and the item that the mux has switched on as the record
        // line.
        EXPECT_EQ(settings.get().record.music_volume, 200) << "the card's wave line";
        EXPECT_EQ(settings.get().cast.music_volume, 200);
        EXPECT_EQ(settings.get().record.mixer, 1) << "the line that the mux has chosen";
        EXPECT_EQ(settings.get().record.mixer_volume, 500);

        // A microphone line set by hand has to win over the search. The search would not give 0:
        // the first microphone line of this card has no volume control, and the one found is
        // number 2.
        settings.edit([&](session_settings& s) {
            s.capture_playback_microphone = 0;
            s.record.music_volume = 300;
        });
        session_control& session = sessions();
        session.set_kind(session_kind::record);
        // Before prepare() this must neither reach the card nor replace the setting: the wave line
        // stays at 13107 here, and later goes to the 300 of the settings and not to 100.
        session.set_music_volume(100);
        EXPECT_THAT(cards->values(1, 1, 1, volume_type), ElementsAre(13107, 13107)) << "not prepared yet";
        session.prepare();
        EXPECT_EQ(mixer().playback_microphone(), 0) << "forced";
        EXPECT_EQ(mixer().playback_wave(), 1) << "detected";
        // The card is checked after both calls: the wave line goes to 300 * 65 = 19500, the
        // playback microphone is unmuted, and the mux moves from item 1 to item 0.
        session.choose_record_line(0);
        session.set_capture_method(1);
        EXPECT_THAT(cards->values(1, 1, 1, volume_type), ElementsAre(300 * 65, 300 * 65));
        EXPECT_THAT(cards->values(1, 1, 0, mute_type), ElementsAre(0));
        EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(1, 0, 0));
        // The volume goes to the record line chosen above, number 0, as 700 * 65 = 45500.
        session.set_record_line_volume(700);
        EXPECT_THAT(cards->values(1, 0, 0, volume_type), ElementsAre(700 * 65, 700 * 65));
        session.set_master_volume(100);
        EXPECT_THAT(cards->values(1, 1, -1, volume_type), ElementsAre(6500, 6500));
        // 100 is written as 6500 and reads back as 99, since writing works in steps of 65 and
        // reading uses the whole range.
        EXPECT_EQ(session.get_master_volume(), 6500 * 1000 / 65535);

        // Mixing in software records the card's microphone.
        session.set_capture_method(0);
        EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(0, 0, 1));
        session.set_voice_volume(600);
        EXPECT_THAT(cards->values(1, 0, 2, volume_type), ElementsAre(600 * 65, 600 * 65));

        // Closing gives the wave line back the volume that it had, and mutes the microphone again.
        session.close();
        // The result is 13000 and not the 13107 from the start: the volume is remembered in
        // thousandths, and 200 is written back as 200 * 65.
        EXPECT_THAT(cards->values(1, 1, 1, volume_type), ElementsAre(200 * 65, 200 * 65));
        EXPECT_THAT(cards->values(1, 1, 0, mute_type), ElementsAre(1));
    }
    // Read below the block, when the session is closed and the libraries are gone, so it shows
    // what stays stored after them.
    EXPECT_EQ(stored(L"capture_playback_microphone"), L"0");
}

// Opens the options window through the program's own menu: the main window is created first, a
// menu command opens the dialog, and show() and save() then work the dialog's controls. It has to
// be constructed after the libraries are loaded and destroyed before they go.
class options_window {
public:
    options_window() {
        main = first_component<main_window>()->create(nullptr);
        watch.emplace(GetCurrentProcess(), L"VuMoMainWindow");
        first_component<menu_manager>()->run_command(26, {});
        dialog = kit::wait_for_window([](HWND window) { return kit::title_of(window) == L"환경 설정"; });
        kit::activate(dialog);
    }
    ~options_window() {
        // The watch ends first, and the dialog is destroyed while the main window still exists.
        watch.reset();
        DestroyWindow(dialog);
        DestroyWindow(main);
    }

    // Walks the tree from its root, selects the first entry with this label and returns the page's
    // window, a child of the dialog that is itself of the dialog class. TreeView_GetNextVisible
    // passes over the children of a collapsed entry, so these are not found. Returns null if no
    // entry matches.
    HWND show(std::wstring_view label) const {
        const HWND tree = GetDlgItem(dialog, IDC_OPTIONS_TREE);
        for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
            wchar_t text[64] = {};
            TVITEMW query{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = 64};
            if (TreeView_GetItem(tree, &query) && text == label) {
                TreeView_SelectItem(tree, item);
                return FindWindowExW(dialog, nullptr, L"#32770", nullptr);
            }
        }
        return nullptr;
    }
    // SendMessageW returns after the dialog has handled the command, so the settings can be
    // checked straight away.
    void save() const { SendMessageW(dialog, WM_COMMAND, IDC_OPTIONS_SAVE, 0); }

    HWND main = nullptr;
    HWND dialog = nullptr;
    std::optional<kit::window_watch> watch;
};

TEST_F(on_fake_cards, the_page_shows_the_cards_lines_and_stores_every_choice) {
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        // Declared after the libraries, so that its windows are destroyed before them. Both are
        // gone when the stored values are read below the block.
        const options_window options;
        const HWND page = options.show(L"녹음 장치");
        ASSERT_TRUE(page);
        EXPECT_THAT(choices_of(page, 1003), ElementsAre(L"Alpha In", L"Beta In", L"Gamma In"));
        EXPECT_EQ(chosen(page, 1003), 0);
        EXPECT_THAT(choices_of(page, 1008), ElementsAre(L"보통", L"보통보다 높게", L"아주 높게", L"가장 높게"));
        EXPECT_EQ(chosen(page, 1008), 3);
        EXPECT_THAT(choices_of(page, 1078), ElementsAre(L"CD Audio", L"Microphone", L"Wave", L"Line In"));
        // Both lists offer the playback lines, 1078 for the microphone and 1079 for the wave line,
        // while 1080 offers the record lines.
        EXPECT_EQ(choices_of(page, 1079), choices_of(page, 1078));
        EXPECT_THAT(choices_of(page, 1080), ElementsAre(L"CD Audio", L"Microphone", L"Line In", L"Stereo Mix"));
        // Automatic lines show as the lines found.
        EXPECT_EQ(chosen(page, 1078), 1);
        EXPECT_EQ(chosen(page, 1079), 2);
        EXPECT_EQ(chosen(page, 1080), 1);
        EXPECT_EQ(IsDlgButtonChecked(page, 1000), BST_CHECKED);
        kit::pump_for(300);
        kit::screenshot(L"options_record_device", options.dialog);

        // Another device brings its own lines, with those found chosen.
        pick(page, 1003, 2);
        EXPECT_THAT(choices_of(page, 1078), ElementsAre(L"Wave", L"Line In"));
        EXPECT_THAT(choices_of(page, 1080), ElementsAre(L"Line In", L"Stereo Mix"));
        EXPECT_EQ(chosen(page, 1078), -1) << "Gamma has no microphone";
        EXPECT_EQ(chosen(page, 1079), 0);
        EXPECT_EQ(chosen(page, 1080), -1);
        pick(page, 1078, 1);
        pick(page, 1008, 1);
        // BM_CLICK acts as a real click and notifies the page, unlike BM_SETCHECK. It ends the
        // automatic choice, which is stored as capture_type 1.
        SendDlgItemMessageW(page, 1001, BM_CLICK, 0, 0);
        options.save();
        EXPECT_EQ(settings.get().capture_type, 1);
        kit::screenshot(L"options_record_device_changed", options.dialog);
    }
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"capture_type", L"1"},          {L"capture_device", L"2"},
        {L"capture_priority", L"1"},      {L"capture_playback_microphone", L"1"},
        {L"capture_playback_wave", L"0"}, {L"capture_record_microphone", L"-1"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key), value) << key;
}

// Shows the page alone, without the options window. `page` is its dialog window, through which the
// tests work the controls, and `config` is the component behind it, for apply() and reset().
// Either is null if it is not found.
class shown_page {
public:
    shown_page() {
        container.emplace(nullptr, L"Record Device");
        container->create(nullptr, false, nullptr);
        page = FindWindowExW(container->hwnd, nullptr, L"#32770", nullptr);
        config = find_component<config_page>([](config_page& each) {
                     return std::wstring(each.get_name()) == L"Record Device";
                 }).release();
    }
    ~shown_page() { DestroyWindow(container->hwnd); }

    std::optional<config_container> container;
    HWND page = nullptr;
    config_page* config = nullptr;
};

TEST_F(on_fake_cards, while_a_session_is_open_the_device_and_lines_stay_and_reset_waits) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    settings.set(&session_settings::capture_playback_wave, 3);
    const HWND window = first_component<session_manager>()->open_record_window();
    ASSERT_TRUE(window);
    shown_page view;
    ASSERT_TRUE(view.page);
    EXPECT_EQ(chosen(view.page, 1079), 3);

    // The two picks and the reset are refused with the same message, and the lists then have to
    // show the old values again: pick() has already moved its drop-down list to 1 when the page
    // says no.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { pick(view.page, 1003, 1); }, [&] { pick(view.page, 1079, 1); }, [&] { view.config->reset(); }}) {
        std::wstring shown;
        kit::meanwhile(change, [&] {
            const HWND box = kit::wait_for_window(L"VuMo Player");
            // The text is read before the box is told to close, since its controls go with it.
            shown = message_text(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(shown, L"현재 녹음장치가 실행되고 있습니다\n녹음/방송창을 닫은 후 설정하십시오");
        EXPECT_EQ(chosen(view.page, 1003), 0);
        EXPECT_EQ(chosen(view.page, 1079), 3);
        EXPECT_EQ(chosen(view.page, 1078), -1) << "automatic, as stored";
    }
    // The priority may still change, and is taken on apply.
    pick(view.page, 1008, 0);
    view.config->apply();
    EXPECT_EQ(settings.get().capture_priority, 0);
    // Still 3, so the pick that was refused above does not slip in with this apply().
    EXPECT_EQ(settings.get().capture_playback_wave, 3);

    // A posted WM_CLOSE is handled only when the queue is next read, so the test waits until the
    // window is gone. While it is open, reset() would be refused again.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    // Type and device are moved first, so that reset() has something to undo. The line numbers
    // checked below are those found on the first card: microphone 1, wave 2 and record microphone
    // 1.
    SendDlgItemMessageW(view.page, 1001, BM_CLICK, 0, 0);
    pick(view.page, 1003, 1);
    view.config->reset();
    EXPECT_EQ(IsDlgButtonChecked(view.page, 1000), BST_CHECKED);
    EXPECT_EQ(settings.get().capture_type, 0);
    EXPECT_EQ(settings.get().capture_device, 0);
    EXPECT_EQ(settings.get().capture_priority, 3);
    EXPECT_EQ(settings.get().capture_playback_microphone, 1);
    EXPECT_EQ(settings.get().capture_playback_wave, 2);
    EXPECT_EQ(settings.get().capture_record_microphone, 1);
}

// Called from beside the window, because the command that opens the dialog does not return before
// the dialog is closed.
HWND wait_for_mixer_dialog() {
    const HWND dialog = kit::wait_for_window([](HWND window) { return kit::title_of(window) == L"녹음 믹서 선택"; });
    kit::activate(dialog);
    return dialog;
}

// One entry for each row in the order of the rows, so the index of the tick is the number of the
// record line.
std::vector<bool> ticks_of(HWND dialog) {
    const HWND list = GetDlgItem(dialog, 1053);
    std::vector<bool> ticks;
    for (int row = 0; row < ListView_GetItemCount(list); ++row)
        ticks.push_back(ListView_GetCheckState(list, row) != 0);
    return ticks;
}

std::vector<std::wstring> rows_of(HWND dialog) {
    const HWND list = GetDlgItem(dialog, 1053);
    std::vector<std::wstring> rows;
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        wchar_t text[128] = {};
        ListView_GetItemText(list, row, 0, text, 128);
        rows.emplace_back(text);
    }
    return rows;
}

POINT row_on_screen(HWND dialog, int row) {
    const HWND list = GetDlgItem(dialog, 1053);
    RECT place{};
    // The label's rectangle is used, so that the click lands on the row's text. It comes in client
    // coordinates of the list, while the mouse needs a point on the screen.
    ListView_GetItemRect(list, row, &place, LVIR_LABEL);
    POINT at{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ClientToScreen(list, &at);
    return at;
}

POINT button_on_screen(HWND dialog, int id) {
    return kit::centre_of(GetDlgItem(dialog, id));
}

TEST_F(on_the_mux_card, the_record_window_chooses_its_record_line_in_the_dialog) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    settings.edit([&](session_settings& s) { s.record.mixing = 0; });
    const HWND window = first_component<session_manager>()->open_record_window();
    ASSERT_TRUE(window);
    // In the mixing method there is no record line to choose.
    SendMessageW(window, WM_COMMAND, 703, 0);
    EXPECT_FALSE(FindWindowW(nullptr, L"녹음 믹서 선택"));

    // A real click in the window changes the capture method. The wait is needed because the
    // command below opens the dialog only once the setting has become 1.
    kit::click(kit::point_in(window, 25, 161));
    ASSERT_TRUE(kit::wait_until([] { return settings.get().record.mixing == 1; }));
    settings.edit([&](session_settings& s) { s.record.mixer_volume = 250; });
    kit::meanwhile(
        [&] { SendMessageW(window, WM_COMMAND, 703, 0); },
        [&] {
            // The checks in here are EXPECT and not ASSERT: a return before the last click would
            // leave the dialog open, and the SendMessageW that opened it would not come back.
            const HWND dialog = wait_for_mixer_dialog();
            EXPECT_THAT(rows_of(dialog), ElementsAre(L"Line In", L"Stereo Mix", L"Microphone"));
            EXPECT_THAT(ticks_of(dialog), ElementsAre(false, true, false));
            kit::screenshot(L"record_mixer_dialog", dialog);
            kit::click(row_on_screen(dialog, 2));
            // The tick has to arrive before OK is clicked. It also has to leave row 1, as only one
            // record line is ticked at a time.
            EXPECT_TRUE(kit::wait_until([&] { return ticks_of(dialog) == std::vector{false, false, true}; }));
            kit::click(button_on_screen(dialog, IDOK));
        });
    EXPECT_EQ(settings.get().record.mixer, 2);
    EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(0, 0, 1));
    EXPECT_THAT(cards->values(1, 0, 2, volume_type), ElementsAre(250 * 65, 250 * 65));

    // With no row ticked, OK asks for one and the dialog stays; cancel then changes nothing.
    kit::meanwhile(
        [&] { SendMessageW(window, WM_COMMAND, 703, 0); },
        [&] {
            const HWND dialog = wait_for_mixer_dialog();
            EXPECT_THAT(ticks_of(dialog), ElementsAre(false, false, true));
            const HWND list = GetDlgItem(dialog, 1053);
            RECT inside{};
            GetClientRect(list, &inside);
            // Four pixels above the lower edge of the list and below its three rows. A click there
            // hits no row and takes the tick away.
            POINT empty{inside.right / 2, inside.bottom - 4};
            ClientToScreen(list, &empty);
            kit::click(empty);
            EXPECT_TRUE(kit::wait_until([&] { return ticks_of(dialog) == std::vector{false, false, false}; }));
            kit::click(button_on_screen(dialog, IDOK));
            const HWND box = kit::wait_for_window(L"VuMo Player");
            EXPECT_EQ(message_text(box), L"녹음 믹서를 선택하세요");
            kit::screenshot(L"record_mixer_dialog_refused", box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // The dialog takes no clicks while the box is open, so the box has to be gone before
            // the next one.
            EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
            EXPECT_TRUE(IsWindow(dialog));
            // Row 0 is clicked before the cancel, so the unchanged setting and mux below show that
            // a click alone stores nothing.
            kit::click(row_on_screen(dialog, 0));
            kit::click(button_on_screen(dialog, IDCANCEL));
        });
    EXPECT_EQ(settings.get().record.mixer, 2);
    EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(0, 0, 1));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(on_the_mux_card, the_cast_window_keeps_its_own_record_line) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The two kinds of session get different lines, so a dialog that read the record settings
    // would tick row 1 instead of row 2.
    settings.edit([&](session_settings& s) {
        s.cast.mixing = 1;
        s.cast.mixer = 2;
        s.cast.mixer_volume = 900;
        s.record.mixer = 1;
    });
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::meanwhile(
        [&] { SendMessageW(window, WM_COMMAND, 608, 0); },
        [&] {
            const HWND dialog = wait_for_mixer_dialog();
            EXPECT_THAT(ticks_of(dialog), ElementsAre(false, false, true));
            kit::click(row_on_screen(dialog, 0));
            EXPECT_TRUE(kit::wait_until([&] { return ticks_of(dialog) == std::vector{true, false, false}; }));
            kit::click(button_on_screen(dialog, IDOK));
        });
    // The cast setting alone moves to 0 and the record setting keeps its 1. The line takes the
    // cast volume, 900 * 65 = 58500.
    EXPECT_EQ(settings.get().cast.mixer, 0);
    EXPECT_EQ(settings.get().record.mixer, 1);
    EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(1, 0, 0));
    EXPECT_THAT(cards->values(1, 0, 0, volume_type), ElementsAre(900 * 65, 900 * 65));
    // The window has to be gone before the end of the test lets the libraries go.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

} // namespace
