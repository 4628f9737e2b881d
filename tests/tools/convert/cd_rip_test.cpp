/*
 * Rips a pretend three-track disc through a real conversion run and checks that each TTA file
 * decodes to exactly the PCM bytes of its own sectors, with jitter set on the drive.
 */
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/core.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tools/convert/convert_run.h"

#include <gtest/gtest.h>

namespace {

class quiet_progress final : public convert_progress {
public:
    void on_job(std::size_t, const std::wstring&) override {}
    void on_percent(int, int) override {}
};

} // namespace

TEST(cd_rip, writes_every_track_of_the_disc_bit_for_bit) {
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({1.5, 0.8, 2.0});
    drive.jitter_frames = 40;
    started_plugin plugin({drive});
    const fake_cd::disc& image = fake_cd::drives()[0].inserted;

    convert_settings settings;
    settings.encoder_path = kit::program_path(L"vumo_tta.dll");
    settings.encoder_name = L"TTA Encoder";
    settings.folder = kit::temp_folder(L"rip");
    settings.file_format = L"track%track%";
    settings.jobs = list_disc();
    ASSERT_EQ(settings.jobs.size(), 3u);
    quiet_progress progress;
    convert_run run(settings, progress);
    ASSERT_TRUE(run.execute());

    EXPECT_TRUE(run.failed_jobs().empty());
    for (std::size_t index = 0; index < 3; ++index) {
        // The sector range includes both ends, so it stops one short of the next track's start.
        // For the third track that start is tracks[3], an entry the disc must hold after its last
        // track, and file names count from 1 where the index counts from 0.
        const std::string audio =
            fake_cd::sectors_of(image, image.tracks[index].start, image.tracks[index + 1].start - 1);
        EXPECT_EQ(kit::ffmpeg::decode(settings.folder + L"\\track" + std::to_wstring(index + 1) + L".tta"),
                  kit::from_pcm(audio))
            << index;
    }
}
