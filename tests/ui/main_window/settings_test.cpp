#include "common/ui/window.h"
#include "tests/kit/files.h"
#include "ui/main_window/main_settings.h"

#include <gmock/gmock.h>

namespace {

main_settings load_from(const std::string& file) {
    kit::write_file(kit::program_path(L"vumo_player.ini"), file);
    return main_settings::load();
}

} // namespace

TEST(main_settings, are_written_back_as_they_were_read) {
    const std::string lines[] = {"main_window=mini,100,-5,420,0",
                                 "always_on_top=on",
                                 "mute=on",
                                 "equalizer=off",
                                 "headphone=on",
                                 "volume=250",
                                 "playmode=4",
                                 "time_remain=yes",
                                 "shell_command=7",
                                 "skin=other",
                                 "[headphone]",
                                 "apply=on",
                                 "sl=-30,12",
                                 "room_size=900"};
    std::string file = "[app]\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    const main_settings loaded = load_from(file);

    load_from("");
    loaded.save();

    for (const std::string& line : lines)
        EXPECT_THAT(kit::read_file(kit::program_path(L"vumo_player.ini")), testing::HasSubstr(line + "\r\n"));
}

TEST(main_settings, short_and_absurd_values_become_usable_ones) {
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
