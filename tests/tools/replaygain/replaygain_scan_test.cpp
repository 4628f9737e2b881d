/*
 * Measures generated TTA files with `replaygain_scan` and reads the written tags back with
 * mutagen, so the scanner isn't judged by its own tag reader. `tta` makes the files, `entries_of`
 * turns their paths into the entries that a scan takes, and `field` and `gain_of` fetch the
 * results as text and number. The track gains are held against those of ffmpeg. `execute` returns
 * true when a scan reaches its end, even if some files could not be measured, and false when it is
 * cancelled.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tools/replaygain/replaygain_scan.h"

#include <gmock/gmock.h>

#include <regex>

namespace {

// Cancels from the scan's own callback as the file at `cancel_at` is announced. While `scan` is
// null or `cancel_at` is SIZE_MAX, the scan runs to its end.
class cancelling_progress final : public scan_progress {
public:
    void on_file(std::size_t index, const std::wstring&) override {
        if (scan && index == cancel_at)
            scan->cancel();
    }
    void on_percent(int, int) override {}
    replaygain_scan* scan = nullptr;
    std::size_t cancel_at = SIZE_MAX;
};

std::wstring tta(const std::wstring& name, const kit::sound& source) {
    return kit::fixtures::named(name, kit::fixtures::encoded(L"tta", source));
}

std::vector<list_info> entries_of(const std::vector<std::wstring>& paths) {
    std::vector<list_info> entries;
    for (const std::wstring& path : paths)
        core::add_file(path.c_str(), entries);
    return entries;
}

// Gives an empty string for a missing field as well as for an empty one, so a comparison with ""
// accepts both.
std::string field(const std::wstring& file, const std::string& name) {
    for (const auto& [key, value] : kit::mutagen::ape_fields(file))
        if (key == name)
            return value;
    return "";
}

// Decodes the file into ffmpeg's replaygain filter and throws the sound away. The gain is read
// from the log on the error stream, where "track_gain = -6.20 dB" gives -6.2.
double ffmpeg_track_gain(const std::wstring& file) {
    const auto result =
        kit::run({"ffmpeg", "-nostats", "-threads", "1", "-i", file, "-af", "replaygain", "-f", "null", "-"});
    std::smatch match;
    if (!std::regex_search(result.errors, match, std::regex("track_gain = ([-+0-9.]+) dB")))
        throw std::runtime_error("ffmpeg gave no gain: " + result.errors);
    return std::stod(match[1]);
}

// "-6.20 dB" is cut at the space and gives -6.2. For a missing field the text is empty and
// `std::stod` throws, which fails the test.
double gain_of(const std::string& text) {
    return std::stod(text.substr(0, text.find(' ')));
}

} // namespace

TEST(replaygain_scan, writes_track_gains_that_agree_with_ffmpeg) {
    kit::loaded_libraries libraries;
    const std::wstring files[] = {tta(L"큰 소리.tta", kit::noise(4, 1)),
                                  tta(L"작은 소리.tta", kit::tone(1000, 3, 0.05)),
                                  tta(L"보통.tta", kit::tone(300, 2.5, 0.3) + kit::noise(2, 5))};
    cancelling_progress progress;
    replaygain_scan scan(scan_mode::track, false, L"", entries_of({files[0], files[1], files[2]}), progress);
    ASSERT_TRUE(scan.execute());

    EXPECT_TRUE(scan.unmeasured().empty());
    for (const std::wstring& file : files) {
        const std::string gain = field(file, "replaygain_track_gain");
        ASSERT_THAT(gain, testing::EndsWith(" dB")) << to_utf8(file);
        EXPECT_NEAR(gain_of(gain), ffmpeg_track_gain(file), 0.05) << to_utf8(file);
        // A track scan writes no album values.
        EXPECT_EQ(field(file, "replaygain_album_gain"), "");
    }
    // The peak is on the scale where 32767 is 1.
    EXPECT_NEAR(std::stod(field(files[1], "replaygain_track_peak")),
                kit::peak(kit::tone(1000, 3, 0.05)) * 32768 / 32767, 1e-6);
}

TEST(replaygain_scan, keeps_the_album_across_a_change_of_sample_rate) {
    kit::loaded_libraries libraries;
    // The loud file comes first at 48000 Hz and the quiet one follows at 44100 Hz, so the album's
    // measurements have to outlast the switch of rate between them.
    const std::wstring loud = tta(L"48k.tta", kit::noise(3, 1, 48000)),
                       quiet = tta(L"44k.tta", kit::tone(500, 3, 0.05));
    cancelling_progress progress;
    replaygain_scan scan(scan_mode::album, false, L"", entries_of({loud, quiet}), progress);
    ASSERT_TRUE(scan.execute());

    const double loud_gain = gain_of(field(loud, "replaygain_track_gain"));
    const double quiet_gain = gain_of(field(quiet, "replaygain_track_gain"));
    const double album_gain = gain_of(field(loud, "replaygain_album_gain"));
    EXPECT_EQ(field(quiet, "replaygain_album_gain"), field(loud, "replaygain_album_gain"));
    // The loudest windows decide an album; a new album at the new rate would have the quiet file's gain.
    EXPECT_NEAR(album_gain, loud_gain, 1.5);
    EXPECT_LT(album_gain, quiet_gain - 10);
    EXPECT_EQ(field(quiet, "replaygain_album_peak"), field(loud, "replaygain_album_peak"));
}

TEST(replaygain_scan, reports_a_file_it_cannot_measure_and_gives_it_no_gain) {
    kit::loaded_libraries libraries;
    const std::wstring good = tta(L"좋은.tta", kit::noise(2));
    const std::wstring odd_rate = tta(L"50k.tta", kit::noise(2, 3, 50000)); // no filters for the rate
    // 0.02 s is 882 frames, less than one 50 ms window of the ReplayGain measure (2205 frames at
    // 44100 Hz), so there is no loudness to take.
    const std::wstring blip = tta(L"순간.tta", kit::noise(0.02));
    cancelling_progress progress;
    replaygain_scan scan(scan_mode::album, false, L"", entries_of({good, odd_rate, blip}), progress);
    ASSERT_TRUE(scan.execute());

    // The values are positions in the entries passed to the scan: 1 is the odd rate, 2 the blip.
    // One file remains measured, so the album's gain has to equal that file's own.
    EXPECT_THAT(scan.unmeasured(), testing::ElementsAre(1u, 2u));
    EXPECT_EQ(field(odd_rate, "replaygain_track_gain"), "");
    EXPECT_EQ(field(blip, "replaygain_track_gain"), "");
    EXPECT_NE(field(good, "replaygain_track_gain"), "");
    EXPECT_EQ(field(good, "replaygain_album_gain"), field(good, "replaygain_track_gain"));
}

TEST(replaygain_scan, leaves_every_file_as_it_was_when_an_album_scan_is_cancelled) {
    kit::loaded_libraries libraries;
    const std::wstring files[] = {tta(L"1.tta", kit::noise(2, 1)), tta(L"2.tta", kit::noise(2, 2)),
                                  tta(L"3.tta", kit::noise(2, 3))};
    std::vector<std::string> before;
    for (const std::wstring& file : files)
        before.push_back(kit::read_file(file));
    cancelling_progress progress;
    // Index 2 is the last file, so the cancel comes when the first two have had their turn. Tags
    // written file by file would already be in them, and the comparison of whole files would show
    // it.
    progress.cancel_at = 2;
    replaygain_scan scan(scan_mode::album, false, L"", entries_of({files[0], files[1], files[2]}), progress);
    progress.scan = &scan;

    EXPECT_FALSE(scan.execute());
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_TRUE(kit::read_file(files[index]) == before[index]) << index;
}

// A gain counts when it is a number other than zero followed by dB in either case. So a file
// tagged "0.00 dB" is measured again, as is one whose value lacks the unit.
TEST(replaygain_scan, skips_only_files_that_hold_a_gain) {
    const std::pair<std::wstring, bool> cases[] = {
        {L"+3.20 dB", true}, {L"-1.5 DB", true}, {L"0.00 dB", false}, {L"1.5", false}, {L"", false}, {L"abc dB", false},
    };
    for (const auto& [value, skipped] : cases)
        EXPECT_EQ(holds_gain(value), skipped) << to_utf8(value);
}
