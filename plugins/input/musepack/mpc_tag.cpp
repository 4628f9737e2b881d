/*
 * Describes a Musepack file by opening it with the same decoder that plays it, and taking the
 * details from the stream header that the decoder has read. A file that the decoder refuses gets
 * no description.
 */
#include "plugins/input/musepack/mpc_tag.h"

#include "common/core/text.h"
#include "plugins/input/musepack/mpc_input.h"

namespace {

std::wstring version_text(unsigned stream_version) {
    // The low four bits are the major version, the next four the minor: 0x17 gives "7.1", and 8
    // gives "8".
    unsigned major = stream_version & 15, minor = stream_version >> 4 & 15;
    return minor ? format_wide(L"%u.%u", major, minor) : std::to_wstring(major);
}

} // namespace

mpc_tag::mpc_tag() : ape_tag_component(musepack_extensions, vumo_tag::ape_v2) {}

bool mpc_tag::probe(stream& source) {
    musepack_decoder audio;
    if (!audio.open({source}))
        return false;
    // A reference into `audio`, which has to live as long as it is used.
    const mpc_streaminfo& info = audio.stream_info();
    describe(format_when_played(audio, source), L"Musepack Mpeg Plus",
             format_wide(L"VuMo Musepack Decoder(Based Musepack Ver %s)", version_text(info.stream_version)));
    if (info.profile_name && *info.profile_name)
        add_row(L"MPC Profile", from_ansi(info.profile_name));
    add_row(L"Encoder Version", from_ansi(info.encoder));
    return true;
}
