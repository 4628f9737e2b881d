/*
 * Describes an MPEG file from its frame header alone, without opening the decoder.
 */
#include "plugins/input/mpeg/mpeg_tag.h"

#include "common/core/text.h"
#include "common/tags/mpeg_header.h"

bool mpeg_tag::probe(stream& source) {
    mpeg_header header;
    if (!header.set_stream(&source))
        return false;
    // The factor 1.0 makes the bitrate a double, since braces refuse to narrow an integer.
    describe(
        {audio_format(header.get_channels(), header.get_samplerate()), header.get_length(), 1.0 * header.get_bitrate()},
        format_wide(L"MPEG-%g Layer %d", header.get_version(), header.get_layer()),
        L"VuMo MPEG Audio Decoder(Based libmpg123)");
    add_row(L"Channel Mode", header.get_mode().wstr());
    return true;
}
