/*
 * Describes AAC files by opening them with the readers that also play them. For raw files `probe`
 * takes the details from the first decoded frame; for MP4 files `read` takes them from the track's
 * configuration and copies the demuxer's fields.
 */
#include "plugins/input/aac/aac_tag.h"

#include "plugins/input/aac/mp4_reader.h"
#include "plugins/input/aac/raw_aac_reader.h"
#include "shared/decoding/stream_io.h"

namespace {

// clang-format off
constexpr const wchar_t* profile_names[] = {
    nullptr, L"AAC Main", L"AAC LC", L"AAC SSR", L"AAC LTP", L"AAC HE", L"AAC Scalable", L"TwinVQ", L"CELP", L"HVXC",
    L"Reserved", L"Reserved", L"TTSI", L"Main synthetic", L"Wavetable synthesis", L"General MIDI",
    L"Algorithmic Synthesis and Audio FX", L"ER AAC LC", L"Reserved", L"ER AAC LTP", L"ER AAC scalable", L"ER TwinVQ",
    L"ER BSAC", L"ER AAC LD", L"ER CELP", L"ER HVXC", L"ER HILN", L"ER Parametric", L"Reserved", L"Reserved",
    L"Reserved", L"Reserved",
};
// clang-format on
constexpr const wchar_t* header_names[] = {L"RAW", L"ADIF", L"ADTS"};
// Indexed by the configuration's object type: 2 gives "LC AAC", and types above 5 get no row.
constexpr const wchar_t* object_type_names[] = {L"NULL", L"MAIN AAC", L"LC AAC", L"SSR AAC", L"LTP AAC", L"HE AAC"};

// Adds no row for an index past the table or a null name, such as profile 0.
void add_named_row(basic_tag& target, const wchar_t* row, std::span<const wchar_t* const> names, std::size_t index) {
    if (index < names.size() && names[index])
        target.add_row(row, names[index]);
}

} // namespace

bool aac_tag::probe(stream& source) {
    raw_aac_reader reader;
    if (!reader.open({source}))
        return false;
    const NeAACDecFrameInfo& frame = reader.first_frame();
    // libfaad has a further state for output that was upsampled without any SBR data, so a test
    // for non-zero would not do.
    bool has_sbr = frame.sbr == SBR_UPSAMPLED || frame.sbr == SBR_DOWNSAMPLED;
    describe(format_when_played(reader, source), has_sbr ? L"Mpeg2/4 AAC+SBR" : L"Mpeg2/4 AAC",
             L"FAAD Audio Coding Ver 2.0");
    add_named_row(*this, L"AAC Profile", profile_names, frame.object_type);
    add_named_row(*this, L"AAC Header Type", header_names, frame.header_type);
    return true;
}

bool mp4_tag::read(stream& source, const list_info*) {
    mp4_reader reader;
    // Has to precede `open`, which can then take the format from the configuration without
    // decoding a frame.
    reader.describe_from_header();
    if (!reader.open({source}))
        return false;
    describe(format_when_played(reader, source), L"Mpeg4 AAC Wrapping", L"VuMo MP4 Parser(FAAD Audio Coding Ver 2.0)");
    add_named_row(*this, L"Object Type", object_type_names, reader.configuration().objectTypeIndex);
    // 1 means that the configuration itself signals SBR.
    add_row(L"SBR Present", reader.configuration().sbr_present_flag == 1 ? L"Yes" : L"No");
    reader.demuxer().copy_fields_to(*this);
    // libavformat appends the number of tracks.
    const std::wstring track = get_field(L"TRACK");
    // "3/12" becomes "3"; without a slash `find` returns `npos` and the whole text stays.
    set_field(L"TRACK", track.substr(0, track.find(L'/')).c_str());
    return true;
}
