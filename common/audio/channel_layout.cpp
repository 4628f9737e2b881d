/*
 * Translates between audio formats with a Windows speaker mask and channel layouts, which number
 * the speaker arrangements and give the position of each channel in order. Both directions go
 * through `layout_table`, where the index of a row is the number of the layout, so the order of
 * its rows must match the layout constants. A format without a known arrangement is refused,
 * whereas a layout number out of range is taken as stereo.
 */
#include "common/audio/channel_layout.h"

#include <algorithm>
#include <optional>

namespace {

// A single rear channel has no position of its own: S is the same as SL.
constexpr int L = speaker_left, C = speaker_centre, R = speaker_right, SL = speaker_surround_left,
              SR = speaker_surround_right, S = speaker_surround_left, LFE = speaker_lfe, no = speaker_none;

// The mask uses the speaker bits of Windows, and the order lists our positions, padded with `no`.
// In 0x103 the bits are front left, front right and back centre, so the order is L, R, S.
struct table_row {
    int windows_mask;
    std::array<int, speaker_count> order;
};

// clang-format off
constexpr std::array<table_row, layout_count> layout_table{{
    {0x003, {L, R,   no,  no,  no, no}},
    {0x004, {C, no,  no,  no,  no, no}},
    {0x003, {L, R,   no,  no,  no, no}},
    {0x007, {L, R,   C,   no,  no, no}},
    {0x103, {L, R,   S,   no,  no, no}},
    {0x107, {L, R,   C,   S,   no, no}},
    {0x033, {L, R,   SL,  SR,  no, no}},
    {0x037, {L, R,   C,   SL,  SR, no}},
    {0x00B, {L, R,   LFE, no,  no, no}},
    {0x00C, {C, LFE, no,  no,  no, no}},
    {0x00B, {L, R,   LFE, no,  no, no}},
    {0x00F, {L, R,   C,   LFE, no, no}},
    {0x10B, {L, R,   LFE, S,   no, no}},
    {0x10F, {L, R,   C,   LFE, S,  no}},
    {0x03B, {L, R,   LFE, SL,  SR, no}},
    {0x03F, {L, R,   C,   LFE, SL, SR}},
}};
// clang-format on

constexpr std::array<int, speaker_count> row_by_channel_count{layout_mono, layout_stereo,         layout_3_front,
                                                              layout_quad, layout_3_front_2_rear, layout_5_1};

std::optional<int> row_of(const audio_format& format) {
    if (format.channels < 1 || format.channels > speaker_count)
        return std::nullopt;
    // Without a mask the channel count decides: six channels become 5.1. The range check above
    // keeps the index within the array.
    if (format.mask == 0)
        return row_by_channel_count[format.channels - 1];
    // Some masks stand in two rows, and the first one wins: 0x003 gives row 0, not 2, and 0x00B
    // gives row 8, not 10. The mask must also name as many speakers as there are channels, so
    // 0x03F with two channels is refused.
    auto row = std::ranges::find(layout_table, format.mask, &table_row::windows_mask);
    if (row == layout_table.end() || std::popcount(unsigned(format.mask)) != format.channels)
        return std::nullopt;
    return int(row - layout_table.begin());
}

int valid_row(int row) {
    return row >= 0 && row < layout_count ? row : layout_stereo;
}

} // namespace

channel_layout make_channel_layout(int row, int index, int encoding) {
    channel_layout layout{.layout = valid_row(row), .encoding = encoding, .index = index, .channel_mask = 0};
    layout.order = layout_table[layout.layout].order;
    // This mask has one bit for each of our positions and is not the Windows mask of the table.
    // Unused places are skipped, since `no` is not a position to shift by.
    for (int position : layout.order)
        if (position != speaker_none)
            layout.channel_mask |= 1 << position;
    // An index without a sample size has no range to ask for, so the level keeps its default.
    if (sample_size(index))
        layout.level = float(range_of(index).highest);
    return layout;
}

// On failure the caller's layout is left as it was.
bool layout_from_format(const audio_format& format, channel_layout& layout) {
    std::optional<int> row = row_of(format);
    if (row)
        layout = make_channel_layout(*row, sample_index_of(format));
    return row.has_value();
}

bool format_from_layout(const channel_layout& layout, audio_format& format, int samplerate) {
    // Without a sample size there is no bit depth to give, and the caller's format stays
    // untouched. A size of 2 bytes becomes 16 bits.
    if (!sample_size(layout.index))
        return false;
    // The way back need not give the same layout number: row 2 yields mask 0x003, which is read
    // again as row 0.
    format = audio_format(layout.channels(), samplerate, 8 * sample_size(layout.index),
                          layout.index == sample_float ? audio_format::ieee_float : audio_format::integer_pcm,
                          layout_table[valid_row(layout.layout)].windows_mask);
    return true;
}
