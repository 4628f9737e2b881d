// The mixer lines on sound cards of the fake mixer, which answers as the Windows mixer does, and once on the mixer that
// Wine has.
#include "session/capture/mixer_lines.h"
#include "tests/session/fake_mixer.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::wstring> names_of(const std::vector<mixer_lines::line>& lines) {
    std::vector<std::wstring> names;
    for (const auto& each : lines)
        names.push_back(each.name);
    return names;
}

constexpr DWORD volume_type = MIXERCONTROL_CONTROLTYPE_VOLUME, mute_type = MIXERCONTROL_CONTROLTYPE_MUTE;
constexpr DWORD mixer_type = MIXERCONTROL_CONTROLTYPE_MIXER, mux_type = MIXERCONTROL_CONTROLTYPE_MUX;

// The tests and the object under test share one fake sound system: `lines` writes to the cards
// through the device made from it, and the tests set and read the same cards through `cards`.
// `cards` has to stay declared before `lines`, since members are initialised in that order and the
// device comes from it.
class mixer_on_fake_cards : public testing::Test {
protected:
    std::shared_ptr<fake_sound_system> cards = four_cards();
    mixer_lines lines{cards->make_device()};
};

TEST_F(mixer_on_fake_cards, lists_the_lines_of_the_capture_devices_mixer_and_finds_wave_and_microphones) {
    // `device` goes to select_capture_device() and `mixer` is the number that it must lead to.
    // `wave` and `playback_microphone` index the playback lines, `record_microphone` the record
    // lines, and -1 means that no such line is found. In the first row wave 2 is the third
    // playback name, L"Wave".
    struct expected {
        int device;
        unsigned mixer;
        std::vector<std::wstring> playback, record;
        int wave, playback_microphone, record_microphone;
    };
    const expected cases[] = {
        {0,
         0,
         {L"CD Audio", L"Microphone", L"Wave", L"Line In"},
         {L"CD Audio", L"Microphone", L"Line In", L"Stereo Mix"},
         2,
         1,
         1},
        // A microphone line without a volume control is not taken; a later one replaces an earlier one.
        {1, 1, {L"Microphone", L"Wave", L"Microphone 2"}, {L"Line In", L"Stereo Mix", L"Microphone"}, 1, 2, 2},
        // The third capture device belongs to the fourth mixer; its card has no microphone at all.
        {2, 3, {L"Wave", L"Line In"}, {L"Line In", L"Stereo Mix"}, 0, -1, -1},
        // Beyond the list of capture devices the first mixer stays.
        {7,
         0,
         {L"CD Audio", L"Microphone", L"Wave", L"Line In"},
         {L"CD Audio", L"Microphone", L"Line In", L"Stereo Mix"},
         2,
         1,
         1},
    };
    // One object runs through all rows, so a selection has to replace the lists and indices of the
    // one before. The last row follows a card with mixer 3 and no microphone, so its mixer 0 and
    // microphone 1 cannot be left over.
    for (const expected& card : cases) {
        lines.select_capture_device(card.device);
        EXPECT_THAT(lines.capture_devices(), ElementsAre(L"Alpha In", L"Beta In", L"Gamma In"));
        EXPECT_EQ(lines.mixer_number(), card.mixer) << card.device;
        EXPECT_THAT(names_of(lines.playback_lines()), ElementsAreArray(card.playback)) << card.device;
        EXPECT_THAT(names_of(lines.record_lines()), ElementsAreArray(card.record)) << card.device;
        EXPECT_EQ(lines.playback_wave(), card.wave) << card.device;
        EXPECT_EQ(lines.playback_microphone(), card.playback_microphone) << card.device;
        EXPECT_EQ(lines.record_microphone(), card.record_microphone) << card.device;
    }
}

TEST_F(mixer_on_fake_cards, volumes_are_thousandths_of_the_range_divided_first) {
    lines.select_capture_device(0);
    // Setting divides the range first and multiplies afterwards: 65535 / 1000 gives steps of 65,
    // so 1000 writes 65000 and not 65535. Reading scales the raw value over the whole range, 65000
    // * 1000 / 65535 = 991, so a volume need not read back as it was set.
    lines.set_playback_volume(lines.playback_wave(), 1000);
    // The arguments are card, destination and source. A source of -1 stands for the destination
    // line itself, as with the master volume below.
    EXPECT_THAT(cards->values(0, 0, 2, volume_type), ElementsAre(65000, 65000));
    EXPECT_EQ(lines.get_playback_volume(lines.playback_wave()), 65000 * 1000 / 65535);
    // 32768 * 1000 / 65535 is 500. The average of both channels would read as 250, so this pair
    // tells the two apart.
    cards->set_values(0, 0, 2, volume_type, {32768, 0});
    EXPECT_EQ(lines.get_playback_volume(lines.playback_wave()), 500) << "the first channel counts";
    // 400 writes 26000 to both channels, which reads back as 396.
    lines.set_record_volume(lines.record_microphone(), 400);
    EXPECT_THAT(cards->values(0, 1, 1, volume_type), ElementsAre(400 * 65, 400 * 65));
    EXPECT_EQ(lines.get_record_volume(lines.record_microphone()), 400 * 65 * 1000 / 65535);
    EXPECT_EQ(lines.get_master_volume(), 40000 * 1000 / 65535);
    lines.set_master_volume(250);
    EXPECT_THAT(cards->values(0, 0, -1, volume_type), ElementsAre(250 * 65, 250 * 65));

    // A range of fewer than 1000 steps is still scaled, not stuck at 0.
    lines.select_capture_device(2);
    // Here 730 becomes 73 and reads back as 730, so the range has 100 steps. Dividing first would
    // give a step of 100 / 1000 = 0, and the line would be set to 0.
    lines.set_playback_volume(lines.playback_wave(), 730);
    EXPECT_THAT(cards->values(3, 0, 0, volume_type), ElementsAre(73));
    EXPECT_EQ(lines.get_playback_volume(lines.playback_wave()), 730);
    EXPECT_EQ(lines.get_master_volume(), 800);
}

TEST_F(mixer_on_fake_cards, a_missing_line_reads_as_minus_one_and_is_left_alone) {
    lines.select_capture_device(2);
    // A copy of the cards, not a reference, so the values from before the calls are still there to
    // compare with.
    const auto before = cards->cards;
    // This card has two playback and two record lines, so the three indices lie before the lists,
    // just past their end and far beyond it. The setters get valid values, so that only the index
    // can stop them.
    for (int missing : {-1, 2, 99}) {
        EXPECT_EQ(lines.get_playback_volume(missing), -1) << missing;
        EXPECT_EQ(lines.get_record_volume(missing), -1) << missing;
        EXPECT_FALSE(lines.is_record_line_selected(missing)) << missing;
        lines.set_playback_volume(missing, 500);
        lines.set_record_volume(missing, 500);
        lines.set_playback_line_enabled(missing, true);
        lines.select_record_line(missing);
    }
    // The card has no microphone, so this passes on the -1 of a failed search, as a caller might.
    // The next call is the other way round: the line exists, but -1, which the getters return for
    // a missing line, is no volume and must not be written.
    lines.set_record_volume(lines.record_microphone(), 500);
    lines.set_playback_volume(lines.playback_wave(), -1);
    EXPECT_EQ(cards->values(3, 0, 0, volume_type), before[3].destinations[0].sources[0].controls[0].values);
    EXPECT_EQ(cards->values(3, 1, 0, volume_type), before[3].destinations[1].sources[0].controls[0].values);

    // A card without a record mixer has no record lines; without any mixer nothing is listed.
    mixer_lines hdmi{cards->make_device()};
    // The device was made before the card table changes. It has to follow the change, because it
    // works on the shared system and not on a copy from the time it was made.
    cards->captures[0].mixer = 2;
    hdmi.select_capture_device(0);
    EXPECT_THAT(names_of(hdmi.playback_lines()), ElementsAre(L"Wave"));
    EXPECT_EQ(hdmi.record_line_count(), 0);
    // The object still lists L"Wave" from the selection above. Selecting again without any mixer
    // has to drop it.
    cards->cards.clear();
    hdmi.select_capture_device(0);
    EXPECT_TRUE(hdmi.playback_lines().empty());
    EXPECT_EQ(hdmi.playback_wave(), -1);
    EXPECT_EQ(hdmi.get_master_volume(), -1);
}

TEST_F(mixer_on_fake_cards, enabling_a_line_unmutes_it_and_switches_its_selections_on) {
    // This card has its destinations the other way round from the first: 0 records and 1 plays. A
    // fixed destination number would reach the wrong side here. The mute control holds 1 for
    // silent, so enabling a line writes 0.
    lines.select_capture_device(1);
    lines.set_playback_line_enabled(lines.playback_microphone(), true);
    EXPECT_THAT(cards->values(1, 1, 2, mute_type), ElementsAre(0));
    lines.set_playback_line_enabled(lines.playback_microphone(), false);
    EXPECT_THAT(cards->values(1, 1, 2, mute_type), ElementsAre(1));
    EXPECT_THAT(cards->values(1, 1, 2, volume_type), ElementsAre(32768, 32768)) << "the volume is not touched";

    // Selection controls of a playback line are all switched, in every item.
    cards->cards[1].destinations[1].sources[2].controls.push_back(
        selection(MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, {0, 1}, {}));
    // The control was added after the device was selected and there is no new selection, so
    // enabling has to find the line's controls at the time of the call.
    lines.set_playback_line_enabled(lines.playback_microphone(), true);
    EXPECT_THAT(cards->values(1, 1, 2, MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT), ElementsAre(1, 1));
}

TEST_F(mixer_on_fake_cards, a_record_line_joins_a_mixer_control_and_stands_alone_on_a_mux) {
    lines.select_capture_device(0);
    EXPECT_TRUE(lines.is_record_line_selected(0));
    EXPECT_FALSE(lines.is_record_line_selected(2));
    lines.select_record_line(2);
    EXPECT_THAT(cards->values(0, 1, -1, mixer_type), ElementsAre(1, 0, 1, 0));
    EXPECT_TRUE(lines.is_record_line_selected(2));

    lines.select_capture_device(1);
    EXPECT_TRUE(lines.is_record_line_selected(1));
    // A mux passes one source, so choosing item 2 has to clear item 1.
    lines.select_record_line(lines.record_microphone());
    EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(0, 0, 1));
    EXPECT_FALSE(lines.is_record_line_selected(1));

    // A line for which the control has no item changes nothing.
    cards->set_values(1, 0, -1, mux_type, {0, 1, 0});
    cards->cards[1].destinations[0].line.controls[0].item_sources = {0, 1, 1};
    lines.select_record_line(2);
    EXPECT_FALSE(lines.is_record_line_selected(2));
    EXPECT_THAT(cards->values(1, 0, -1, mux_type), ElementsAre(0, 1, 0));
}

// Wine has a small mixer of its own. Whatever it offers, every operation either works or does nothing, and the lists
// are those that the system reports.
TEST(mixer_on_wine, does_what_the_system_mixer_allows_and_ignores_missing_lines) {
    mixer_lines lines{system_mixer_device()};
    lines.select_capture_device(0);
    EXPECT_EQ(lines.capture_devices().size(), waveInGetNumDevs());

    // The expected names come from a walk through the system's own mixer calls. If there is no
    // capture device, or a step fails, the list stays empty, and then `lines` must have no record
    // lines either.
    std::vector<std::wstring> record_names;
    // The component type is the search key: the call finds the line of that type and fills in its
    // destination number and its count of sources, which the loop needs.
    MIXERLINEW record{.cbStruct = sizeof record, .dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN};
    HMIXER handle = nullptr;
    UINT own_mixer = 0;
    // Device 0 is asked for its mixer only if there is a capture device. Its number is passed in
    // place of a handle, which MIXER_OBJECTF_WAVEIN tells the call.
    if (waveInGetNumDevs() > 0 &&
        mixerGetID(reinterpret_cast<HMIXEROBJ>(UINT_PTR{0}), &own_mixer, MIXER_OBJECTF_WAVEIN) == 0 &&
        mixerOpen(&handle, own_mixer, 0, 0, MIXER_OBJECTF_MIXER) == 0) {
        if (mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(handle), &record,
                              MIXER_GETLINEINFOF_COMPONENTTYPE | MIXER_OBJECTF_HMIXER) == 0)
            for (DWORD source = 0; source < record.cConnections; ++source) {
                MIXERLINEW line{.cbStruct = sizeof line, .dwDestination = record.dwDestination, .dwSource = source};
                if (mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(handle), &line,
                                      MIXER_GETLINEINFOF_SOURCE | MIXER_OBJECTF_HMIXER) == 0)
                    record_names.emplace_back(line.szName);
            }
        mixerClose(handle);
    }
    EXPECT_EQ(names_of(lines.record_lines()), record_names);
    // The system decides what these lists hold, so they are printed for the log and not compared
    // with fixed names.
    std::printf("Wine: %u mixers, %u capture devices; playback lines:", mixerGetNumDevs(),
                static_cast<unsigned>(lines.capture_devices().size()));
    for (const auto& each : lines.playback_lines())
        std::printf(" \"%ls\"", each.name.c_str());
    std::printf("; record lines:");
    for (const auto& each : lines.record_lines())
        std::printf(" \"%ls\"", each.name.c_str());
    std::printf("; wave %d, microphones %d and %d, master %d\n", lines.playback_wave(), lines.playback_microphone(),
                lines.record_microphone(), lines.get_master_volume());

    // The longer list sets the bound, so the loop also meets indices that are missing only in the
    // shorter one. It starts before both lists and ends just past both.
    const int lists = static_cast<int>(std::max(lines.playback_lines().size(), lines.record_lines().size()));
    for (int index = -1; index <= lists; ++index) {
        const int playback = lines.get_playback_volume(index);
        EXPECT_GE(playback, -1);
        EXPECT_LE(playback, 1000);
        // Writing back the volume just read keeps the system's mixer near where it was. Where the
        // read gave -1, a valid 500 is sent instead, so that the missing line has to stop the call
        // and not the value.
        lines.set_playback_volume(index, playback < 0 ? 500 : playback);
        lines.set_playback_line_enabled(index, true);
        const int record = lines.get_record_volume(index);
        lines.set_record_volume(index, record < 0 ? 500 : record);
        lines.is_record_line_selected(index);
        lines.select_record_line(index);
    }
    for (int missing : {-1, lists + 1}) {
        EXPECT_EQ(lines.get_playback_volume(missing), -1);
        EXPECT_EQ(lines.get_record_volume(missing), -1);
        EXPECT_FALSE(lines.is_record_line_selected(missing));
    }
    const int master = lines.get_master_volume();
    lines.set_master_volume(master < 0 ? 500 : master);
    if (master >= 0)
        EXPECT_NEAR(lines.get_master_volume(), master, 1);
    else
        EXPECT_EQ(lines.get_master_volume(), -1);
}

} // namespace
