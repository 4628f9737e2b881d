/*
 * Reads the header of a Windows Media file into format rows and tag fields, and writes edited
 * fields back by building a new header in front of the old audio. Reading takes the audio
 * description from the parsed header, and opens a decoder when the header lacks it. Updating and
 * removing both end in store, which parses the header anew and replaces the file through a second
 * one.
 */
#include "plugins/input/wma/wma_tag.h"

#include "common/core/file_replacement.h"
#include "plugins/input/wma/asf_header.h"
#include "plugins/input/wma/wm_attribute_names.h"
#include "plugins/input/wma/wma_input.h"
#include "shared/decoding/stream_io.h"

namespace {

constexpr std::pair<unsigned, const wchar_t*> codec_names[] = {
    {0x0162, L"Windows Media Audio V9"},
    {0x0163, L"Windows Media Audio V9 (Lossless Mode)"},
    {0x0161, L"Windows Media Audio V7/V8"},
    {0x000A, L"Windows Media Speech Codec V9"},
    {0x0130, L"ACELP.net"},
};

constexpr const wchar_t* description_name = L"Windows Media Audio";
constexpr const wchar_t* description_version = L"VuMo WMA Decoder (Based FFmpeg)";

const wchar_t* codec_name_of(unsigned format_tag) {
    for (auto [its_tag, name] : codec_names)
        if (its_tag == format_tag)
            return name;
    return L"";
}

// Expects the attribute's own name, not the one it is displayed under.
bool is_internal(std::wstring_view name) {
    return name == L"Signature_Name" || name == L"DeviceConformanceTemplate" || name.starts_with(L"WMFSDK") ||
           name.starts_with(L"ID3/");
}

void write_attribute(asf_header& header, const std::wstring& field, const std::wstring& text) {
    // Other programs write some fields under their own names, which count as the field too.
    bool found = header.change(field, text);
    // The |= runs change for each name even after one was found, so no second spelling of the
    // field keeps the old text.
    for (const std::wstring& name : attributes_shown_as(field))
        found |= header.change(name, text);
    // Emptying a field that the file does not have adds no empty attribute.
    if (!found && !text.empty())
        header.add(attribute_to_add(field), text);
}

} // namespace

wma_tag::wma_tag() : basic_tag(wma_extensions) {}

bool wma_tag::read(stream& source, const list_info*) {
    auto header = asf_header::read(source);
    if (!header)
        return false;
    if (const std::optional<asf_audio> audio = header->audio(source.get_size())) {
        // The same threshold as in wma_decoder::resolution_for, so that the format shown is the
        // one played. The rate becomes kilobits: 16000 bytes per second give 128.
        const int resolution = audio->bits_per_sample > 16 ? resolution_int24 : resolution_int16;
        describe({format_for_resolution(resolution, audio->channels, int(audio->samplerate)), audio->seconds,
                  double(audio->bytes_per_second) * 8 / 1000},
                 description_name, description_version);
        add_row(L"Codec", codec_name_of(audio->format_tag));
    } else {
        // libavformat reads the packets for what the header does not say.
        wma_decoder decoder;
        decoder.describe_from_start();
        // Parsing the header has read from the stream, so it goes back to the start before the
        // decoder opens it.
        if (source.seek(0, SEEK_SET) != 0 || !decoder.open({source}))
            return false;
        describe(format_when_played(decoder, source), description_name, description_version);
        add_row(L"Codec", codec_name_of(decoder.demuxer().track().codecpar->codec_tag));
    }
    for (const asf_attribute& attribute : header->attributes())
        take(attribute);
    return true;
}

// Standard fields are taken whatever the type of the attribute; others become rows only when they
// are of the text type.
void wma_tag::take(const asf_attribute& attribute) {
    const std::wstring name = display_name_of(attribute.name), text = attribute.text();
    if (text.empty() || is_internal(attribute.name))
        return;
    if (standard_field_name(name))
        set_field(name.c_str(), text.c_str());
    else if (attribute.type == asf_attribute::text_type)
        add_row(name, text);
}

void wma_tag::remove() {
    tag_fields emptied;
    for (std::wstring name : standard_tag_fields)
        if (!name.starts_with(L"replaygain_"))
            emptied[name] = L"";
    store(emptied);
}

bool wma_tag::store(const tag_fields& changed) {
    stream* file = source();
    auto header = file && is_writable_file(*file) ? asf_header::read(*file) : std::nullopt;
    if (!header)
        return false;
    for (const auto& [field, text] : changed)
        write_attribute(*header, field, text);
    // The argument counts the bytes behind the old header: 995000 for a file of 1000000 bytes
    // whose header takes 5000. Copying below starts at header->size() too, so that must remain the
    // size in the file even after attributes have changed.
    auto bytes = header->bytes(file->get_size() - header->size());
    if (!bytes)
        return false;

    file_replacement replacement(file->path);
    replacement.write(*bytes);
    // The original is replaced only after the new header and all that followed the old one have
    // been copied. The fields count as stored after that, so a failure leaves them changed.
    if (!copy_range(*file, header->size(), file->get_size(), replacement) || !commit_under(*file, replacement))
        return false;
    mark_stored(changed);
    return true;
}
