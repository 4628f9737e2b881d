/*
 * Checks how the main window's settings travel between vumo_player.ini and main_settings. Each
 * test writes a whole ini file and loads it, then looks at the loaded fields or saves them and
 * compares the text on disk. The tests share that one file, and load_from replaces its contents
 * each time, so nothing from an earlier test remains. The text is compared with its line ends, so
 * the order of keys, the defaults and the handling of bad values are all fixed here.
 */
#include "common/ui/window.h"
#include "tests/kit/files.h"
#include "ui/main_window/main_settings.h"

#include <gmock/gmock.h>

namespace {

// Takes the contents of the file, not its name. An empty string leaves an empty file, from which
// load gives the defaults.
main_settings load_from(const std::string& file) {
    kit::write_file(kit::program_path(L"vumo_player.ini"), file);
    return main_settings::load();
}

} // namespace

TEST(main_settings, are_written_back_as_they_were_read) {
    // Except for the skin, each value differs from its default, so a key that is not read would
    // come back as the default and be noticed.
    const std::string lines[] = {"main_window=mini,100,-5,420,0",
                                 "always_on_top=on",
                                 "mute=on",
                                 "equalizer=off",
                                 "headphone=on",
                                 "volume=250",
                                 "playmode=4",
                                 "time_remain=yes",
                                 "shell_command=7",
                                 "skin=기본",
                                 "[headphone]",
                                 "apply=on",
                                 "sl=-30,12",
                                 "room_size=900"};
    std::string file = "[app]\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    const main_settings loaded = load_from(file);

    // Empties the file, so that the lines found below must come from save() and cannot be left
    // over from the first load.
    load_from("");
    loaded.save();

    // The line end is part of the search; without it, volume=250 would also be found in
    // volume=2500.
    for (const std::string& line : lines)
        EXPECT_THAT(kit::read_file(kit::program_path(L"vumo_player.ini")), testing::HasSubstr(line + "\r\n"));
}

// What a run keeps: every key that the main window writes, in its order, after a "playlist" that it leaves alone.
TEST(main_settings, a_load_and_a_save_keep_the_file_byte_for_byte) {
    const std::string file = "[app]\r\n"
                             "playlist=off,10,20,300,400\r\n"
                             "main_window=mini,100,-5,420,0\r\n"
                             "always_on_top=on\r\n"
                             "mute=on\r\n"
                             "equalizer=off\r\n"
                             "headphone=on\r\n"
                             "volume=250\r\n"
                             "playmode=4\r\n"
                             "lastsong=C:\\음악\\곡.mp3\r\n"
                             "time_remain=yes\r\n"
                             "shell_command=7\r\n"
                             "skin=기본\r\n"
                             "[headphone]\r\n"
                             "apply=on\r\n"
                             "left=-1,2\r\n"
                             "right=3,-4\r\n"
                             "center=5,6\r\n"
                             "sl=-30,12\r\n"
                             "sr=7,8\r\n"
                             "lfe=9,10\r\n"
                             "lowpass_freq=150\r\n"
                             "lowpass_amplify=40\r\n"
                             "room_size=900\r\n";
    main_settings loaded = load_from(file);
    // Written for others to read; the player itself does not read it back.
    loaded.last_song = L"C:\\음악\\곡.mp3";

    // The file still holds its first contents here. The playlist line can thus survive only if
    // save() changes its own keys and leaves the rest alone.
    loaded.save();

    EXPECT_EQ(kit::settings_file(), file);
}

TEST(main_settings, a_new_file_gets_the_defaults_in_order) {
    // An empty file shows which keys save() adds by itself. There is no playlist line among them,
    // as the main window does not write that key.
    load_from("").save();

    EXPECT_EQ(kit::read_file(kit::program_path(L"vumo_player.ini")),
              "[app]\r\nmain_window=main,0,0,0,0\r\nalways_on_top=off\r\nmute=off\r\nequalizer=on\r\n"
              "headphone=off\r\nvolume=1000\r\nplaymode=0\r\nlastsong=\r\ntime_remain=no\r\n"
              "shell_command=0\r\nskin=기본\r\n"
              "[headphone]\r\napply=off\r\nleft=0,0\r\nright=0,0\r\ncenter=0,0\r\nsl=0,0\r\nsr=0,0\r\n"
              "lfe=0,0\r\nlowpass_freq=120\r\nlowpass_amplify=30\r\nroom_size=2500\r\n");
}

TEST(main_settings, short_and_absurd_values_become_usable_ones) {
    // Numbers that are left out count as 0, as in playlist=on,5 and left=4. A volume, play mode or
    // room size out of range gives way to its default, and the far too large x must come out below
    // 32767.
    const main_settings loaded = load_from("[app]\r\nmain_window=MAIN,99999999999\r\nplaylist=on,5\r\nvolume=70000\r\n"
                                           "playmode=-3\r\n[headphone]\r\nleft=4\r\nroom_size=-1\r\n");

    EXPECT_FALSE(loaded.small_mode);
    EXPECT_LT(loaded.position.value().x, SHRT_MAX);
    EXPECT_EQ(loaded.playlist_rect.left, 5);
    EXPECT_EQ(width_of(loaded.playlist_rect), 0);
    EXPECT_EQ(loaded.volume, 1000);
    EXPECT_EQ(loaded.order, play_order::sequential);
    EXPECT_EQ(loaded.headphone.speakers[headphone_settings::left].y, 0);
    EXPECT_EQ(loaded.headphone.room_size, 2500);
}

TEST(main_settings, words_count_in_any_letter_case_and_anything_but_no_shows_the_remaining_time) {
    // Only "on" switches a setting on, so mute=yes leaves the sound on. time_remain works the
    // other way round: anything but "no" counts as yes, even "maybe". A playmode that is not a
    // number gives the sequential order.
    const main_settings loaded =
        load_from("[app]\r\nalways_on_top=ON\r\nmute=yes\r\nequalizer=Off\r\ntime_remain=maybe\r\n"
                  "playmode=default\r\n[headphone]\r\napply=On\r\n");
    EXPECT_TRUE(loaded.always_on_top);
    EXPECT_FALSE(loaded.muted);
    EXPECT_FALSE(loaded.panel_shown);
    EXPECT_TRUE(loaded.time_remaining);
    EXPECT_EQ(loaded.order, play_order::sequential);
    EXPECT_TRUE(loaded.headphone.enabled);
    EXPECT_FALSE(load_from("[app]\r\ntime_remain=NO\r\n").time_remaining);
}
