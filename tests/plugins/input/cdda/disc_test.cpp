/*
 * Checks how a disc is identified and how its tracks are named. The identity test hands tables of
 * contents straight to a cd_disc. The other two write the settings, then start the plugin on a
 * fake drive, and read back the tracks that it lists.
 */
#include "plugins/input/cdda/cd_disc.h"
#include "tests/plugins/input/cdda/cd_fixture.h"

#include <gtest/gtest.h>

namespace {

// Starts at 0, 750 and 1500 sectors are 2, 12 and 22 seconds after the lead-in: packed 0x0200, 0x0C00, 0x1600.
std::vector<track_record> toc(std::vector<std::pair<std::int32_t, bool>> starts) {
    std::vector<track_record> entries;
    std::uint8_t number = 1;
    for (const auto& [start, data] : starts)
        entries.push_back(default_track_record(start, data ? 0x14 : 0x10, number++));
    // The last pair is the lead-out and not a track, so the list must not be empty: starts 0, 750,
    // 1500 and 2250 give tracks 1 to 3 and the lead-out.
    entries.back().toc_track = track_record::lead_out;
    return entries;
}

} // namespace

TEST(cd_disc, names_a_disc_by_its_serial_and_its_cddb_id) {
    struct row {
        const char* disc;
        std::vector<std::pair<std::int32_t, bool>> starts;
        std::uint32_t serial;
    };
    const row rows[] = {
        {"three audio tracks", {{0, false}, {750, false}, {1500, false}, {2250, false}}, 0x0200 + 0x0C00 + 0x1600},
        {"one track: the lead-out's start is added", {{0, false}, {2250, false}}, 0x0200 + 2250},
        {"enhanced: the sum stops at the data", {{0, false}, {750, false}, {1500, true}, {2250, false}}, 0x0E00},
        {"mixed mode: the data track counts", {{0, true}, {750, false}, {1500, false}, {2250, false}}, 0x2400},
    };
    for (const row& disc : rows) {
        cd_disc image;
        image.set_toc(toc(disc.starts));
        EXPECT_EQ(image.disc_serial(), disc.serial) << disc.disc;
    }
    cd_disc plain;
    plain.set_toc(toc(rows[0].starts));
    // The start seconds 2, 12 and 22 have digit sums 2, 3 and 4, which make 09; 2250 sectors are
    // 30 seconds, 1e; and there are 3 tracks.
    EXPECT_EQ(plain.cddb_disc_id(), 0x09001e03u);
}

TEST(cd_disc, takes_album_titles_and_performers_from_cd_text) {
    write_cdda_settings({{L"cdtext", L"1"}});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.0, 1.0, 1.0});
    // A text may run over the end of a pack: the T here and the wo of the next make Two. The
    // doubled zero after One costs track 2 nothing. Block 1 with its Other must not replace One,
    // and the performer of track 0 stands in for tracks 1 and 3, which have none. The explicit
    // lengths keep the zeros inside the literals.
    drive.inserted.cd_text = fake_cd::cd_text_pack(0x80, 0, std::string("Album\0One\0\0T", 12)) +
                             fake_cd::cd_text_pack(0x80, 2, std::string("wo\0Three\0", 9)) +
                             fake_cd::cd_text_pack(0x80, 1, std::string("Other\0", 6), 1) +
                             fake_cd::cd_text_pack(0x81, 0, std::string("Band\0", 5)) +
                             fake_cd::cd_text_pack(0x81, 2, std::string("Solo\0", 5));
    started_plugin plugin({drive});

    const auto tracks = list_disc();
    ASSERT_EQ(tracks.size(), 3u);
    const std::vector<std::wstring> titles = {tracks[0].title, tracks[1].title, tracks[2].title};
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    const std::vector<std::wstring> artists = {tracks[0].artist, tracks[1].artist, tracks[2].artist};
    EXPECT_EQ(artists, (std::vector<std::wstring>{L"Band", L"Solo", L"Band"}));
    EXPECT_EQ(tracks[2].album, L"Album");
}

TEST(cd_disc, lists_default_names_when_neither_cddb_nor_cd_text_knows_the_disc) {
    // With cdtext on, the image has no packs to give, so the same defaults must come out.
    for (const wchar_t* cd_text : {L"0", L"1"}) {
        write_cdda_settings({{L"cdtext", cd_text}});
        fake_cd::drive drive;
        drive.inserted = fake_cd::make_disc({1.0, 1.0});
        started_plugin plugin({drive});
        const auto tracks = list_disc();
        ASSERT_EQ(tracks.size(), 2u) << cd_text;
        EXPECT_EQ(tracks[1].title, L"Audio Track 02");
        EXPECT_EQ(tracks[1].artist, L"Unknown");
        EXPECT_EQ(tracks[1].album, L"Unkown");
        EXPECT_EQ(tracks[1].genre, L"Other");
        EXPECT_EQ(tracks[1].track, 2);
        EXPECT_EQ(tracks[1].path.substr(0, 10), L"cdda://02|");
    }
}
