/*
 * Sets up WMA encoding from the stored profile and the source's tag. `open` keeps the tag,
 * `read_settings` the profile index, and `start` turns both into the attributes and bit rate with
 * which it opens an `asf_muxer`. Both must therefore be in place before `start` runs.
 */
#include "plugins/encoder/wma/wma_writer.h"

#include "common/core/text.h"
#include "contracts/tag.h"
#include "plugins/encoder/wma/asf_muxer.h"
#include "plugins/encoder/wma/wma_profiles.h"

namespace {

const writer_identity identity{.name = L"WMA Encoder (Based ffmpeg)",
                               .extension = L"wma",
                               .page_names = {L"WMA File", L"WMA Record", nullptr},
                               .casts = false};

// Source field, and the attribute that holds it.
constexpr std::pair<const wchar_t*, const char*> attribute_names[] = {
    {L"ALBUM", "WM/AlbumTitle"},
    {L"ARTIST", "Author"},
    {L"COMMENT", "Description"},
    {L"GENRE", "WM/Genre"},
    {L"LYRICS", "WM/Lyrics"},
    {L"TITLE", "Title"},
    {L"TRACK", "WM/TrackNumber"},
    {L"YEAR", "WM/Year"},
    {L"replaygain_track_gain", "replaygain_track_gain"},
    {L"replaygain_track_peak", "replaygain_track_peak"},
    {L"replaygain_album_gain", "replaygain_album_gain"},
    {L"replaygain_album_peak", "replaygain_album_peak"},
};

} // namespace

wma_writer::wma_writer() : family_writer(identity) {}

// The tag is only borrowed and must live until `start` has read it. The base class gets null in
// its place, as the header takes the fields.
bool wma_writer::open(writer_use use, const wchar_t* path_without_extension, tag* source_tag) {
    fields_ = source_tag;
    return family_writer::open(use, path_without_extension, nullptr);
}

void wma_writer::read_settings(writer_use use) {
    profile_ = read_wma_profile(use);
}

std::unique_ptr<frame_encoder> wma_writer::start(const audio_format& format, encoded_output& out) {
    if (format.channels < 1 || format.channels > 2 || format.samplerate > 48000)
        return nullptr;
    std::map<std::string, std::string> attributes;
    if (fields_)
        for (auto [field, attribute] : attribute_names)
            attributes[attribute] = to_utf8(fields_->get_field(field));
    // `read_wma_profile` has already replaced an index outside the list. Only the rate of a
    // profile counts: index 5, "CBR 128kbps", and index 13, "VBR 128kbps", both give 128000 bit/s.
    return asf_muxer::open(format, {.codec = AV_CODEC_ID_WMAV2, .bit_rate = wma_profiles[profile_].kbps * 1000},
                           attributes, out);
}
