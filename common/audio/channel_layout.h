#pragma once

#include "common/audio/sample_type.h"
#include "common/export.h"

#include <array>
#include <bit>

// The positions that the mixer knows. A layout with one surround channel has it at `speaker_surround_left`.
enum speaker : int {
    speaker_left,
    speaker_centre,
    speaker_right,
    speaker_surround_left,
    speaker_surround_right,
    speaker_lfe,
    speaker_none,
};
constexpr int speaker_count = speaker_none;

// The rows of the layout table, which are the coding modes of AC-3. Any of them may have `layout_lfe` added.
enum layout_row : int {
    layout_dual_mono,
    layout_mono,
    layout_stereo,
    layout_3_front,
    layout_2_front_1_rear,
    layout_3_front_1_rear,
    layout_quad,
    layout_3_front_2_rear,
    layout_lfe,
    layout_5_1 = layout_3_front_2_rear + layout_lfe,
    layout_count,
};

// Whether left and right carry surround sound in their phase difference, and how.
enum matrix_encoding : int { encoding_none = 0, encoding_mono_surround = 1, encoding_stereo_surround = 3 };

// One side of a mix: which speakers a frame holds, in which order and representation. By default 16-bit stereo.
struct channel_layout {
    int layout = layout_stereo;
    int encoding = encoding_none;
    int index = sample_int16;
    // One bit for each `speaker`.
    int channel_mask = 1 << speaker_left | 1 << speaker_right;
    std::array<int, speaker_count> order{speaker_left, speaker_right, speaker_none,
                                         speaker_none, speaker_none,  speaker_none};
    // The magnitude of full scale.
    float level = 32767;

    int channels() const { return std::popcount(unsigned(channel_mask)); }
    bool has(int position) const { return channel_mask >> position & 1; }
    bool operator==(const channel_layout&) const = default;
};

// A row outside the table gives stereo.
VUMO_API channel_layout make_channel_layout(int row, int index, int encoding = encoding_none);

// Fails, leaving `layout` alone, when no row has the format's speakers or the mask contradicts the channel count.
VUMO_API bool layout_from_format(const audio_format& format, channel_layout& layout);
// Fails, leaving `format` alone, when the layout has no sample representation.
VUMO_API bool format_from_layout(const channel_layout& layout, audio_format& format, int samplerate);
