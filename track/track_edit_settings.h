// The track editor's choices that outlast its window: how a recording is searched for silence, and whether the sheet
// is saved as UTF-8. They are kept in this library's section of the settings file.
#pragma once

#include <array>
#include <iterator>

#include "track/resource.h"

// A slider of the silence search, with the key its position is kept under.
struct silence_slider {
    int id;
    int min, max, fallback;
    const wchar_t* key;
    const wchar_t* label;
};

inline constexpr silence_slider silence_sliders[] = {
    {IDC_BLOCK_LENGTH, 60, 120, 100, L"silence_rms", L"%d 밀리초"},
    {IDC_SILENCE_TIME, 500, 5000, 1000, L"silence_time", L"%d 밀리초"},
    {IDC_SILENCE_LEVEL, -70, -20, -60, L"silence_db", L"%d db"},
    {IDC_MIN_TRACK, 1000, 20000, 3000, L"silence_mintrack", L"%d 밀리초"},
};

struct track_edit_settings {
    bool filtered_measure = true;
    bool keep_tracks = true;
    // The positions of `silence_sliders`, in their order.
    std::array<int, std::size(silence_sliders)> silence = fallback_silence();
    bool utf8 = false;

    static constexpr std::array<int, std::size(silence_sliders)> fallback_silence() {
        std::array<int, std::size(silence_sliders)> positions{};
        for (std::size_t index = 0; index < positions.size(); ++index)
            positions[index] = silence_sliders[index].fallback;
        return positions;
    }
};

// Positions out of a slider's range are brought into it.
track_edit_settings load_track_edit_settings();
void save_track_edit_settings(const track_edit_settings& settings);
