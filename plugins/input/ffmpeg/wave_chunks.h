// The chunks of a RIFF WAVE file that say what its audio is, walked as libavformat walks them, so that a file of plain
// PCM is described without libavformat's open, which probes its start for other formats and searches it for frames.
#pragma once

#include "contracts/stream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct wave_chunks {
    // From the first "fmt " chunk. The tag of a WAVE_FORMAT_EXTENSIBLE is its subformat's, 0 where that is not PCM.
    bool has_format = false;
    int format_tag = 0;
    int channels = 0;
    int samplerate = 0;
    std::int64_t bytes_per_second = 0;
    int block_align = 0;
    int bits = 0;
    // The first "data" chunk; -1 where none was found.
    std::int64_t data_start = -1;
    std::int64_t data_size = 0;
    // Where libavformat may find more audio than the first "data" chunk: a second one, or zeros that end the walk.
    bool audio_may_follow = false;
    // The fields of the LIST INFO chunks in the order of the file: their four letters, and the text before a zero.
    std::vector<std::pair<std::string, std::string>> info;
    // Every chunk lies within the file and is of a kind that is read here as libavformat reads it, so that the fields
    // above are all that it takes from them.
    bool plain = true;
};

// Nothing where the stream is no seekable WAVE file. Leaves the stream at its start.
std::optional<wave_chunks> read_wave_chunks(stream& source);

// Whether libavformat, playing the file, may take AC-3, DTS or S/PDIF frames from the start of its data for the audio
// in place of the PCM: whether the bytes that it searches hold any of their sync words there.
bool may_hold_frames(stream& source, const wave_chunks& file);
