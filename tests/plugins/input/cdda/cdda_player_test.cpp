// The disc from the menus to the sound card, and the options page, under the real player.
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "common/ui/options_page.h"
#include "contracts/menu_group.h"
#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/input/cdda/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Notes when playback stops because it reached its end; a stop for another reason leaves the flag
// alone. Nothing clears the flag, so a second test waiting on it in the same process would go on
// at once.
struct session_watcher : static_component<play_callback> {
    play_manager* get_player() override { return core::get_player(true); }
    void on_track_stop(const playback_thread*, const list_info&, stop_reason reason) override {
        ended = ended || reason == stop_reason::ended;
    }
    // Atomic because the player may report from another thread than the one that waits.
    std::atomic<bool> ended = false;
};

session_watcher watcher;
// Defined after the watcher, so the object exists before it is registered and outlives its record.
pointer_component_registrar<session_watcher> watcher_record(&watcher);

// Compares by value through a wstring, since get_name gives a character pointer; a name that no
// group has leaves the result empty.
component_ptr<menu_group> menu(const wchar_t* name) {
    return find_component<menu_group>([&](menu_group& group) { return std::wstring(group.get_name()) == name; });
}

// The text starts as null, so a group that sets no caption for the index gives "(none)" instead of
// a crash.
std::wstring caption(menu_group& group, int index) {
    const wchar_t* text = nullptr;
    group.get_caption(index, &text);
    return text ? text : L"(none)";
}

} // namespace

TEST(cdda_player, the_open_menu_plays_every_track_of_a_jittering_disc) {
    write_cdda_settings({});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.2, 1.0});
    drive.inserted.label = L"앨범";
    drive.jitter_frames = 400;
    // The sink misses the first and the last moments of a sound.
    std::fill_n(drive.inserted.audio.begin(), 176400 / 5, '\0');
    // 35280 bytes are 0.2 s and a whole number of four-byte frames. Recording and image both have
    // their silence trimmed before they are compared, so moments lost at the ends do not matter.
    std::fill_n(drive.inserted.audio.end() - 176400 / 5, 176400 / 5, '\0');
    started_plugin plugin({drive});
    const std::string audio = fake_cd::drives()[0].inserted.audio;

    play_manager& player = *core::get_player(true);
    playlist* shown = player.add_playlist(L"보이는 목록", true);
    playlist* other = player.add_playlist(L"다른 목록", false);
    // One list is shown and another is set as the playing one, so the checks after the open can
    // tell which of them it used.
    player.set_playing_playlist(other->get_id());
    auto open = menu(L"AudioCD Open");
    // One drive with a disc gives one entry, with the disc's label and the drive letter in its
    // caption.
    ASSERT_EQ(open->get_count(), 1);
    EXPECT_EQ(caption(*open, 0), L"Audio CD 열기|앨범 (E:)");
    EXPECT_EQ(open->get_menu_position(), menu_position::file_open);

    // Starts before the menu command, since the open also starts playing and the first sounds
    // would be missed otherwise.
    kit::recorder recorder;
    open->execute(0, {});
    EXPECT_EQ(player.get_active_playlist(), shown);
    EXPECT_EQ(player.get_playing_playlist(), shown);
    EXPECT_EQ(shown->count(), 2);
    // The end comes after the second track, so the recording holds both and is compared with the
    // audio of the whole disc.
    ASSERT_TRUE(kit::wait_until([] { return watcher.ended.load(); }));
    EXPECT_EQ(kit::trim_silence(recorder.stop()), kit::trim_silence(kit::from_pcm(audio)));

    auto add = menu(L"AudioCD Add");
    ASSERT_EQ(add->get_count(), 1);
    // Unlike the open, which filled the list with two tracks, this appends the same two again and
    // makes four.
    add->execute(0, {});
    EXPECT_EQ(shown->count(), 4);
}

TEST(cdda_player, an_open_of_a_disc_that_gives_no_track_keeps_the_list_and_says_why) {
    write_cdda_settings({});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.0, 1.0});
    started_plugin plugin({drive});
    play_manager& player = *core::get_player(true);
    playlist* shown = player.add_playlist(L"보이는 목록", true);
    auto add = menu(L"AudioCD Add");
    ASSERT_EQ(add->get_count(), 1);
    // Fills the list first, so that a failed open has something to lose.
    add->execute(0, {});
    ASSERT_EQ(shown->count(), 2);

    auto open = menu(L"AudioCD Open");
    // The menu must have counted its entry before the disc goes; otherwise the group could come up
    // empty and there would be nothing to execute.
    ASSERT_EQ(open->get_count(), 1);
    fake_cd::drives()[0].has_disc = false; // taken out while the menu was open
    // The command runs inside the helper, which returns the text of the message it brings up. The
    // text must name the drive and say that there is no disc.
    const std::wstring told = kit::message_shown_by([&] { open->execute(0, {}); });
    EXPECT_NE(told.find(L"E:"), std::wstring::npos) << told;
    EXPECT_NE(told.find(L"디스크가 없거나"), std::wstring::npos) << told;
    // The old tracks stay, so the list may be emptied only once the new disc has given tracks.
    EXPECT_EQ(shown->count(), 2);
    EXPECT_EQ(player.get_active_playlist(), shown);
}

// The groups are still found without a drive; they merely have no entries, and being dynamic they
// can be asked again later.
TEST(cdda_player, without_a_drive_the_menus_are_empty_and_a_disc_path_lists_nothing) {
    write_cdda_settings({});
    started_plugin plugin({});
    for (const wchar_t* name : {L"AudioCD Open", L"AudioCD Add"}) {
        auto group = menu(name);
        ASSERT_TRUE(group) << name;
        EXPECT_EQ(group->get_count(), 0);
        EXPECT_EQ(caption(*group, 0), L"(none)");
        EXPECT_TRUE(group->is_dynamic());
    }
    std::vector<list_info> tracks;
    // The path is refused with false, not accepted with an empty result.
    EXPECT_FALSE(core::add_file(L"cdda://E.cda", tracks));
    EXPECT_TRUE(tracks.empty());
}

TEST(cdda_player, a_drive_without_a_disc_is_not_offered) {
    write_cdda_settings({});
    fake_cd::drive empty;
    empty.has_disc = false;
    started_plugin plugin({empty});
    EXPECT_EQ(menu(L"AudioCD Open")->get_count(), 0);
    EXPECT_TRUE(list_disc().empty());
}

TEST(cdda_player, a_dts_track_without_a_dts_input_is_read_as_it_is) {
    // The marker is put at byte 102, which is 25 stereo frames of four bytes plus two, so it does
    // not lie on a frame boundary. The bytes must still come out exactly as the disc holds them.
    write_cdda_settings({});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.0});
    // A frame of 14-bit words at 44100 Hz, two bytes into a stereo frame.
    drive.inserted.audio.replace(102, 9, std::string("\xFF\x1F\x00\xE8\xF0\x07\x00\x00\x08", 9));
    started_plugin plugin({drive});
    open_track track(list_disc().at(0).path);
    ASSERT_TRUE(track.decoder);
    EXPECT_TRUE(track.read_all() == fake_cd::drives()[0].inserted.audio);
}

TEST(cdda_page, stores_the_five_settings_and_resets_them_all_on) {
    // An empty dts value counts as on, as the checks below show, while "0" is off; cddb is "0"
    // from the helper itself.
    write_cdda_settings({{L"jitter", L"0"}, {L"cddb_iso", L"0"}, {L"dts", L""}});
    started_plugin plugin({});
    config_section settings(L"vumo_in_cdda.dll");
    config_container container(L"Input", L"CDDA / CDRip");
    // Creates the page's controls, which the checks below read and change.
    container.create(nullptr, false, nullptr);
    kit::activate(container.hwnd);
    // Picked by its name; the cast is unchecked, so the component of that name must really be an
    // options_page.
    auto& page = static_cast<options_page&>(*find_component<config_page>(
        [](config_page& candidate) { return candidate.get_name() == std::wstring(L"CDDA / CDRip"); }));
    kit::screenshot(L"cdda_page", container.hwnd);

    EXPECT_FALSE(page.checked(IDC_JITTER));
    // cddb_iso chooses between two buttons: "0" checks IDC_UTF8, "1" checks IDC_ISO.
    EXPECT_TRUE(page.checked(IDC_UTF8));
    EXPECT_FALSE(page.checked(IDC_CDDB));
    EXPECT_TRUE(page.checked(IDC_DTS));
    page.set_checked(IDC_CDTEXT, false);
    page.apply();
    EXPECT_EQ(settings.read(L"cdtext"), L"0");
    EXPECT_EQ(settings.read(L"cddb_iso"), L"0");
    // Applying writes out what the page shows, so the empty value has become an explicit "1".
    EXPECT_EQ(settings.read(L"dts"), L"1");

    // Reaches the stored settings without another apply, and the buttons follow: ISO is checked
    // again and UTF-8 is not.
    page.reset();
    for (const wchar_t* key : {L"jitter", L"cddb_iso", L"cddb", L"cdtext", L"dts"})
        EXPECT_EQ(settings.read(key), L"1") << key;
    EXPECT_TRUE(page.checked(IDC_ISO));
    EXPECT_FALSE(page.checked(IDC_UTF8));
}

namespace {

// The plug-in's section of the settings file, as the file holds it.
std::string stored_section() {
    const std::string file = kit::settings_file(), header = "[vumo_in_cdda.dll]";
    const std::size_t start = file.find(header);
    if (start == file.npos)
        return "";
    // Sections are divided by a line break before the next bracket. The + 2 below keeps that
    // break, which ends the last key's line, and leaves out the bracket; in the file's last
    // section everything to the end is taken.
    const std::size_t next = file.find("\r\n[", start);
    return file.substr(start, next == file.npos ? file.npos : next + 2 - start);
}

} // namespace

TEST(cdda_page, gives_a_new_file_its_flags_in_order_and_keeps_a_stored_file_byte_for_byte) {
    std::string before;
    // The first pass writes no settings beforehand, so the keys and their order come from the
    // page. The second starts on the stored values and applies them unchanged.
    for (int run = 0; run < 2; ++run) {
        started_plugin plugin({});
        config_container container(L"Input", L"CDDA / CDRip");
        container.create(nullptr, false, nullptr);
        auto& page = static_cast<options_page&>(*find_component<config_page>(
            [](config_page& candidate) { return candidate.get_name() == std::wstring(L"CDDA / CDRip"); }));
        page.apply();
        if (run == 0) {
            EXPECT_EQ(kit::settings_keys("vumo_in_cdda.dll"),
                      (std::vector<std::string>{"jitter", "cddb", "cddb_iso", "cdtext", "dts"}));
            EXPECT_EQ(config_section(L"vumo_in_cdda.dll").read(L"dts"), L"1");
            kit::store_settings(L"vumo_in_cdda.dll", L"jitter=0\ncddb=1\ncddb_iso=0\ncdtext=1\ndts=0");
            // Read back from the file, so the comparison is with its real bytes, line ends
            // included, and not with the literal above.
            before = stored_section();
        }
    }
    // Checked after the second plug-in is gone, so that anything written while it shuts down
    // counts too.
    EXPECT_EQ(stored_section(), before);
}
