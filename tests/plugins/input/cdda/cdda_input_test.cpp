#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/core.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/tools.h"

#include <gtest/gtest.h>

using fake_cd::sectors_of;

namespace {

fake_cd::drive drive_with(fake_cd::disc image) {
    fake_cd::drive drive;
    drive.inserted = std::move(image);
    return drive;
}

// The sectors of an audio track that sits before another audio track or the lead-out.
std::string audio_of(const fake_cd::disc& image, std::size_t index) {
    return sectors_of(image, image.tracks[index].start, image.tracks[index + 1].start - 1);
}

} // namespace

TEST(cdda_input, reads_every_track_bit_exact_also_when_the_drive_jitters) {
    struct reading {
        const wchar_t* correction;
        int jitter_frames;
    };
    for (const reading& row : {reading{L"0", 0}, reading{L"1", 0}, reading{L"1", 400}}) {
        SCOPED_TRACE(row.jitter_frames);
        kit::temp_path(L"");
        write_cdda_settings({{L"jitter", row.correction}});
        fake_cd::drive drive = drive_with(fake_cd::make_disc({2.0, 1.4, 3.0}));
        drive.jitter_frames = row.jitter_frames;
        started_plugin plugin({drive});
        const fake_cd::disc& image = fake_cd::drives()[0].inserted;

        const auto tracks = list_disc();
        ASSERT_EQ(tracks.size(), 3u);
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            open_track track(tracks[i].path);
            ASSERT_TRUE(track.decoder) << i;
            format_info format{audio_format()};
            track.decoder->get_format(&format);
            EXPECT_EQ(format, format_info(audio_format(2, 44100, 16)));
            const std::string expected = audio_of(image, i);
            EXPECT_DOUBLE_EQ(format.duration, double(expected.size()) / 176400);
            EXPECT_TRUE(track.read_all() == expected) << "track " << i + 1;
        }
        if (row.jitter_frames) {
            EXPECT_GT(fake_cd::drives()[0].read_commands, 3 * 5);
        }
    }
}
