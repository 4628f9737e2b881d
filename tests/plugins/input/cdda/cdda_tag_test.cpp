/*
 * Checks the texts shown for CD tracks and where they come from: the tag of a listed track, the
 * small .cda files that Windows shows for a disc, and CD-Text with its cache. The disc's serial
 * ties these together: it is part of a listed track's path and is written into the .cda files, so
 * that a file can be matched with the disc in the drive.
 */
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/core.h"
#include "contracts/info_list.h"
#include "contracts/tag.h"
#include "tests/kit/files.h"

#include <gtest/gtest.h>

namespace {

// A Windows track file: "RIFF", 36, "CDDA", version 1, the track, the disc's serial and the length in sectors.
std::string cda_file(int track, std::uint32_t serial, std::uint32_t sectors) {
    std::string bytes(44, '\0');
    // Writes the lowest byte first, as RIFF does: 225 in four bytes becomes E1 00 00 00.
    auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = char(value >> (8 * i));
    };
    bytes.replace(0, 4, "RIFF");
    // Both sizes count the bytes after their own field: 44 - 8 = 36 here and 44 - 20 = 24 for the
    // fmt chunk.
    put(4, 36, 4);
    bytes.replace(8, 8, "CDDAfmt ");
    put(16, 24, 4);
    put(20, 1, 2);
    put(22, std::uint32_t(track), 2);
    put(24, serial, 4);
    put(32, sectors, 4);
    return bytes;
}

std::uint32_t serial_in(const std::wstring& path) {
    return std::uint32_t(std::stoul(path.substr(10, 8), nullptr, 16));
}

} // namespace

TEST(cdda_tag, tells_the_texts_and_length_of_a_track_and_writes_nothing) {
    write_cdda_settings({});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.0, 4.2});
    started_plugin plugin({drive});
    const auto tracks = list_disc();
    ASSERT_EQ(tracks.size(), 2u);

    auto source = core::create_stream(tracks[1].path.c_str(), false);
    ASSERT_TRUE(source);
    auto fields = core::create_tag(source.get(), &tracks[1]);
    ASSERT_TRUE(fields);
    EXPECT_STREQ(fields->get_path(), L"E:\\Track02.cda");
    EXPECT_STREQ(fields->get_field(L"ARTIST"), L"Unknown");
    // Field names match in either case, and one the tag does not know gives an empty text, not
    // null.
    EXPECT_STREQ(fields->get_field(L"artist"), L"Unknown");
    EXPECT_STREQ(fields->get_field(L"title"), L"Audio Track 02");
    EXPECT_STREQ(fields->get_field(L"Year"), L"0");
    EXPECT_STREQ(fields->get_field(L"Track"), L"2");
    EXPECT_STREQ(fields->get_field(L"Lyrics"), L"");
    // 4.2 s is told in whole seconds.
    EXPECT_EQ(fields->get_format()->duration, 4.0);
    EXPECT_EQ(fields->get_info()->rows().at(3).value, L"VuMo AudioCD Decoder");
    fields->set_field(L"TITLE", L"새 제목");
    // Setting a field is allowed, but storing it must report failure, since a CD cannot be
    // written.
    EXPECT_FALSE(fields->update());
}

TEST(cdda_tag, a_track_file_names_its_track_on_the_disc_it_belongs_to) {
    write_cdda_settings({});
    fake_cd::drive drive;
    // Track 1 is data, so the two listed tracks are 2 and 3, and tracks[1] below is track 3.
    drive.inserted = fake_cd::make_disc({1.0, 2.0, 3.0}, {true});
    started_plugin plugin({drive});
    const auto tracks = list_disc();
    ASSERT_EQ(tracks.size(), 2u);
    const std::uint32_t serial = serial_in(tracks[0].path);

    struct row {
        int track;
        std::uint32_t serial;
        bool handled;
        std::size_t entries;
    };
    // In order: a good track, the data track, a track the disc lacks, another disc's serial, and a
    // serial of zero, which is accepted but lists nothing.
    for (const row& file : {row{3, serial, true, 1}, row{1, serial, false, 0}, row{4, serial, false, 0},
                            row{2, serial + 1, false, 0}, row{2, 0, true, 0}}) {
        SCOPED_TRACE(file.track);
        const auto path = kit::temp_path(L"Track.cda");
        // 225 sectors at 75 a second are the 3.0 s of track 3.
        kit::write_file(path, cda_file(file.track, file.serial, 225));
        std::vector<list_info> found;
        EXPECT_EQ(core::add_file(path.c_str(), found), file.handled);
        ASSERT_EQ(found.size(), file.entries);
        if (file.entries) {
            EXPECT_EQ(found[0].path, tracks[1].path);
            EXPECT_EQ(found[0].length, 3.0);
            EXPECT_EQ(found[0].title, L"Audio Track 03");
        }
    }
}

TEST(cdda_tag, a_changed_disc_is_looked_up_again) {
    write_cdda_settings({{L"cdtext", L"1"}});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.0});
    // The length is given because a plain literal would end at its zero byte, and the pack needs
    // that terminator.
    drive.inserted.cd_text = fake_cd::cd_text_pack(0x80, 1, std::string("First\0", 6));
    started_plugin plugin({drive});
    EXPECT_EQ(list_disc().at(0).title, L"First");

    fake_cd::drive& fake = fake_cd::drives()[0];
    // Same disc, new text: the old title must stay, which proves that the first answer was kept.
    // Only the different disc below brings a new lookup.
    fake.inserted.cd_text = fake_cd::cd_text_pack(0x80, 1, std::string("Cached\0", 7));
    EXPECT_EQ(list_disc().at(0).title, L"First");
    fake.inserted = fake_cd::make_disc({2.0});
    fake.inserted.cd_text = fake_cd::cd_text_pack(0x80, 1, std::string("Second\0", 7));
    EXPECT_EQ(list_disc().at(0).title, L"Second");
}
