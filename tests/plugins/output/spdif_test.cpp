// There is no digital link here: the bursts are recorded on their way to waveOut, which plays them as plain PCM.
#include "contracts/play_callback.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/judges.h"
#include "tests/plugins/output/support.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

#include <future>

namespace {

// Feeds PCM to the SPDIF output and checks the encoded stream it hands to waveOut. start()
// redirects two winmm imports of the plugin to open_link and write_link, which note the requested
// format and collect the bursts in globals before passing the calls on. decode_link() then has
// ffmpeg turn the collected bytes back into sound. Stored settings are written before start(). The
// last tests cover errors and the rule that one stream at a time holds the device.
constexpr size_t burst_size = 6144;

WAVEFORMATEX opened_format;
std::string link_data;
bool link_is_broken;

// Keeps the format the plugin asked for but opens the device as PCM, which an ordinary sound
// device accepts. Each open empties link_data, so it holds the bursts of the latest stream only.
MMRESULT WINAPI open_link(HWAVEOUT* device, UINT id, const WAVEFORMATEX* format, DWORD_PTR, DWORD_PTR, DWORD flags) {
    WAVEFORMATEX plain = opened_format = *format;
    plain.wFormatTag = WAVE_FORMAT_PCM;
    link_data.clear();
    return waveOutOpen(device, id, &plain, 0, 0, flags);
}

// Records the data before it can fail, so a broken link still shows what was sent.
MMRESULT WINAPI write_link(HWAVEOUT device, WAVEHDR* header, UINT size) {
    link_data.append(header->lpData, header->dwBufferLength);
    return link_is_broken ? MMSYSERR_NODRIVER : waveOutWrite(device, header, size);
}

class spdif : public testing::Test {
protected:
    void start() {
        libraries.emplace(kit::stage::initialised);
        // The plugin has to be loaded for its import table to be patched, and patched before the
        // output opens a device. Calls to winmm from this file still reach the real functions.
        kit::replace_import(L"vumo_out_spdif.dll", L"winmm.dll", "waveOutOpen", reinterpret_cast<void*>(open_link));
        kit::replace_import(L"vumo_out_spdif.dll", L"winmm.dll", "waveOutWrite", reinterpret_cast<void*>(write_link));
        out = core::create_output(L"SPDIF PassThrough");
    }
    kit::sound decode_link() {
        // Without draining first, the last bursts might not have reached link_data yet.
        drain(*out);
        const std::wstring file = kit::unique_temp_path(L"spdif");
        kit::write_file(file, link_data);
        return kit::ffmpeg::decode(file, {"-f", "spdif"});
    }
    static std::vector<uint16_t> first_words() {
        const auto* words = reinterpret_cast<const uint16_t*>(link_data.data());
        return {words, words + 5};
    }
    // The output is a temporary inside the task, so it is gone once the result is ready and does
    // not hold the stream against a later open.
    static auto open_on_another_thread() {
        return std::async(std::launch::async, [] { return core::create_output(L"SPDIF PassThrough")->open(); });
    }

    config_section settings{L"vumo_out_spdif.dll"};
    std::optional<kit::loaded_libraries> libraries;
    component_ptr<output> out;
};

TEST_F(spdif, each_tone_comes_out_of_its_own_speaker) {
    start();
    std::vector<double> hertz = {400, 700, 1100, 60, 1700, 2300};
    // Runs through six channels down to one. While there are more than three, the fourth tone is
    // the one removed, so the first three speakers keep theirs; after that the last one goes.
    for (; !hertz.empty(); hertz.erase(hertz.begin() + std::min<size_t>(3, hertz.size() - 1))) {
        SCOPED_TRACE(hertz.size());
        write_all(*out, kit::tones(hertz, 0.64, 0.4, 48000), hertz.size() % 2 ? 24 : 16);
        const kit::sound decoded = decode_link().between(0.1, 0.6);
        ASSERT_EQ(decoded.channels, std::ssize(hertz));
        for (size_t speaker = 0; speaker < hertz.size(); ++speaker)
            for (size_t tone = 0; tone < hertz.size(); ++tone)
                EXPECT_NEAR(kit::amplitude_at(decoded.channel(speaker), hertz[tone]), tone == speaker ? 0.4 : 0, 0.01);
        // 0.64 s at 48 kHz are 30720 samples, or 20 frames of 1536. A burst lasts as long as its
        // frame: 1536 * 2 channels * 2 bytes = 6144.
        EXPECT_EQ(link_data.size(), 19 * burst_size); // the first of 20 frames is never sent
    }
    // The fourth word is the length of the frame in bits: 384 kbit/s for the 32 ms that 1536
    // samples last.
    EXPECT_EQ(first_words(), (std::vector<uint16_t>{0xF872, 0x4E1F, 1, 384 * 32, 0x0B77}));
    EXPECT_EQ(std::tie(opened_format.wFormatTag, opened_format.nChannels, opened_format.wBitsPerSample),
              std::tuple(0x92, 2, 16));
    EXPECT_EQ(DWORD(opened_format.nSamplesPerSec), 48000u);
}

TEST_F(spdif, resamples_other_rates_at_the_stored_bit_rate) {
    settings.write_int(L"bitrate", 5);
    settings.write_int(L"resample_blocksize", -1);
    start();
    write_all(*out, audio_format(2, 44100, 32, audio_format::ieee_float), to_float_pcm(kit::tone(1000, 1.5)));
    const kit::sound decoded = decode_link();
    EXPECT_EQ(decoded.rate, 48000);
    EXPECT_NEAR(kit::amplitude_at(decoded.between(0.2, 1.2), 1000), 0.5, 0.01);
    EXPECT_EQ(first_words()[3], 640 * 32);
}

TEST_F(spdif, volume_and_mute_reach_the_stream_but_not_the_callers_block) {
    settings.write_int(L"bitrate", 6);
    start();
    const audio_format format(2, 48000);
    const std::string original = kit::to_pcm(kit::tone(1000, 0.5, 0.5, 48000));
    std::string block = original;
    out->set_volume(500);
    EXPECT_EQ(out->write(&format, block.data(), int(block.size())), std::ssize(block));
    out->set_mute(true);
    out->write(&format, block.data(), int(block.size()));
    EXPECT_TRUE(block == original);

    const kit::sound decoded = decode_link();
    // The windows keep 0.1 s away from the start and from the change at 0.5 s, where encoded
    // frames overlap.
    EXPECT_NEAR(kit::amplitude_at(decoded.between(0.1, 0.4), 1000), 0.25, 0.005);
    // Muted sound is still sent, as silence: the second block must lengthen the stream.
    EXPECT_GT(decoded.seconds(), 0.9);
    EXPECT_LT(kit::peak(decoded.between(0.6, 0.9)), 0.0001);
}

TEST_F(spdif, latency_is_in_the_written_format_and_a_pause_takes_nothing) {
    settings.write_int(L"buffer", 5000);
    start();
    const audio_format format(6, 48000, 24);
    const std::string second(format.bytes_per_second(), 0);
    for (int i = 0; i < 4; ++i)
        out->write(&format, second.data(), int(second.size()));
    out->pause(true);
    // Four seconds went in and some may have played. Counted in bytes of the 16-bit stereo link
    // instead, even all four would come to only 768000 / 864000 = 0.89.
    EXPECT_NEAR(double(out->get_latency()) / second.size(), 3, 1);
    EXPECT_EQ(out->write(&format, second.data(), int(second.size())), 0);
    out->seek(0, 0);
    EXPECT_EQ(out->get_latency(), 0);
}

TEST_F(spdif, seven_channels_and_a_failing_device_are_errors) {
    start();
    EXPECT_ANY_THROW(write_all(*out, kit::silence(0.2, 48000, 7)));
    // The refused format must not leave the stream taken.
    EXPECT_TRUE(open_on_another_thread().get());
    link_is_broken = true;
    EXPECT_ANY_THROW(write_all(*out, kit::silence(0.2, 48000)));
}

TEST_F(spdif, one_stream_plays_until_it_closes_or_its_session_stops) {
    start();
    auto end_session = [](stop_reason reason) {
        // Serves only as an address that identifies a session. No playback_thread lies behind it,
        // so a callback must not read through it.
        const auto* session = reinterpret_cast<const playback_thread*>(&link_data);
        for (auto callback : components<play_callback>()) {
            callback->on_track_start(session, {}, false);
            callback->on_track_stop(session, {}, reason);
        }
    };
    ASSERT_TRUE(out->open());
    // A replaced session leaves the stream with its output, so another open is refused.
    end_session(stop_reason::replaced);
    EXPECT_FALSE(open_on_another_thread().get());
    // This open may start before or after the close and has to succeed either way. It needs its
    // own thread because it may wait for the close made on this one.
    auto waiting = open_on_another_thread();
    out->close();
    EXPECT_TRUE(waiting.get());

    ASSERT_TRUE(out->open());
    // A stop by command frees the stream although out was not closed again.
    end_session(stop_reason::command);
    EXPECT_TRUE(open_on_another_thread().get());
}

} // namespace
