/*
 * Keeps a ring of samples for each speaker and swaps every finished frame for the one written
 * `delay` frames earlier. The lines must be enabled before they hold memory, and a line belongs to
 * a speaker, not to a channel number, so its waiting samples follow the speaker when the layout
 * changes.
 */
#include "plugins/dsp/multichannel/delay_lines.h"

#include "common/audio/overlapped_blocks.h"

#include <algorithm>

void delay_lines::set_delays(const std::array<int, speaker_count>& samples) {
    // Delays of -100, 0 and 50 become 0, 100 and 150. The 64-bit type keeps the difference of two
    // extreme ints from overflowing.
    const int64_t smallest = std::ranges::min(samples);
    for (int position = 0; position < speaker_count; ++position) {
        line& line = lines_[position];
        const int delay = int(std::min<int64_t>(samples[position] - smallest, longest_delay));
        // Growing from 100 to 150 clears distances 100 to 149, which would otherwise play old
        // samples again. Disabled lines may have no memory, and enabling fills them with silence
        // anyway.
        if (enabled_)
            for (int added = line.delay; added < delay; ++added)
                line.at(added) = 0;
        line.delay = delay;
    }
}

void delay_lines::set_enabled(bool enabled) {
    // Only the step from off to on clears the lines; enabling twice keeps what is waiting.
    if (enabled && !enabled_)
        for (line& line : lines_)
            line.samples.assign(line_length, 0);
    enabled_ = enabled;
}

void delay_lines::clear() {
    for (line& line : lines_)
        std::ranges::fill(line.samples, 0.0f);
}

void delay_lines::process(float* block, const channel_layout& layout) {
    if (!enabled_)
        return;
    for (int channel = 0; channel < layout.channels(); ++channel) {
        line& line = lines_[layout.order[channel]];
        float* row = block + channel * channel_mixer::block_samples;
        for (int i = 0; i < overlapped_blocks::step_frames; ++i) {
            // Written before it is read, so a delay of 0 returns the same sample. The delay must
            // stay below `line_length`, or the write would land on a sample still waiting.
            line.at(i + line.delay) = row[i];
            row[i] = line.at(i);
        }
        line.read_position = (line.read_position + overlapped_blocks::step_frames) % line_length;
    }
}
