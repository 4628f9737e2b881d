/*
 * Accepts a stream only if its TTA header can be read, and then lists its format, ReplayGain and
 * compression.
 */
#include "plugins/input/tta/tta_tag.h"

#include "common/core/text.h"
#include "plugins/input/tta/tta_header.h"

bool tta_tag::probe(stream& source) {
    auto header = read_tta_header(source);
    if (!header)
        return false;
    describe(header->format, L"TTA(The True Audio)", L"VuMo TTA Decoder");
    add_replaygain_rows();
    add_row(L"Compression", format_wide(L"%.2f", header->compression));
    return true;
}
