// Sound cards made of data, answering the mixer calls as the Windows mixer does, for the mixer lines to steer in place
// of hardware. Every device made by one fake_sound_system sees the same cards, from any thread.
#pragma once

#include "session/capture/mixer_device.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct fake_control {
    DWORD type;
    DWORD minimum = 0, maximum = 65535;
    bool uniform = true;
    // Channel by channel, each holding one value per item (one for a control without items).
    std::vector<DWORD> values;
    // The source lines that the items of a selection control stand for, by their index in the destination.
    std::vector<int> item_sources;
};

struct fake_line {
    DWORD type;
    std::wstring name;
    std::vector<fake_control> controls;
    DWORD channels = 2;
};

struct fake_destination {
    fake_line line;
    std::vector<fake_line> sources;
};

struct fake_card {
    std::vector<fake_destination> destinations;
};

struct fake_capture_device {
    std::wstring name;
    int mixer; // -1 when the system knows no mixer for it
};

class fake_sound_system : public std::enable_shared_from_this<fake_sound_system> {
public:
    fake_sound_system(std::vector<fake_card> cards, std::vector<fake_capture_device> captures);

    // Makes every mixer_lines from now on use these cards.
    void install();
    std::unique_ptr<mixer_device> make_device();

    // The values of a control, found by the names of its line and destination.
    std::vector<DWORD> values(int card, int destination, int source, DWORD type) const;
    void set_values(int card, int destination, int source, DWORD type, std::vector<DWORD> values);

    std::vector<fake_card> cards;
    std::vector<fake_capture_device> captures;
    // How often a mixer was opened.
    int opens = 0;
    mutable std::mutex lock;
};

// Volume and mute of a line, with both channels apart: 0..65535 in two channels, not muted.
fake_control volume(DWORD value = 32768, DWORD maximum = 65535, bool uniform = false);
fake_control mute(bool muted = false);
// A selection control over the given sources, with those of `selected` chosen.
fake_control selection(DWORD type, std::vector<int> sources, std::vector<int> selected);

// Four sound cards, three of which record:
//   0 "Alpha": volume mixer CD Audio, Microphone, Wave, Line In; record mixer (a mixer control, CD Audio chosen)
//     CD Audio, Microphone, Line In, Stereo Mix.
//   1 "Beta": volume mixer Microphone, Wave, Microphone 2 (the later microphone wins); record mixer (a mux, Stereo Mix
//     chosen) Line In, Stereo Mix, Microphone.
//   2 "HDMI": a volume mixer of Wave alone, no record mixer; no capture device belongs to it.
//   3 "Gamma": volume mixer Wave, Line In, volumes 0..100; record mixer (a mux, nothing chosen) Line In, Stereo Mix;
//     no microphone anywhere.
// Capture devices "Alpha In", "Beta In", "Gamma In", belonging to mixers 0, 1 and 3.
std::shared_ptr<fake_sound_system> four_cards();
