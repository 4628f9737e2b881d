/*
 * Writes the tag fields of a track as XML attributes and reads them back. One table pairs each
 * attribute name with a member of list_info, and a visitor picks the conversion by the member's
 * type, so both directions stay in step. The sub-item flag is handled outside the table, in which
 * no member type fits it.
 */
#include "library/track_attributes.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <variant>

#include "common/core/text.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"

namespace {

using field = std::variant<std::wstring list_info::*, int list_info::*, double list_info::*>;

struct attribute_field {
    const char* name;
    field member;
};

// The order here is the order in the written files, and a name changed here is no longer matched
// in files written before.
const attribute_field fields[] = {
    {"artist", &list_info::artist},
    {"album", &list_info::album},
    {"title", &list_info::title},
    {"track", &list_info::track},
    {"genre", &list_info::genre},
    {"year", &list_info::date},
    {"samplerate", &list_info::samplerate},
    {"channel", &list_info::channels},
    {"bitrate", &list_info::bitrate},
    {"length", &list_info::length},
    {"replaygain_track_gain", &list_info::track_gain},
    {"replaygain_track_peak", &list_info::track_peak},
    {"replaygain_album_gain", &list_info::album_gain},
    {"replaygain_album_peak", &list_info::album_peak},
};

// As printf's "%f", which takes several times as long.
std::wstring six_decimals(double value) {
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that makes 317 characters, and 308 + 10 = 318 holds them.
    char text[std::numeric_limits<double>::max_exponent10 + 10];
    return std::wstring(text, std::to_chars(text, std::end(text), value, std::chars_format::fixed, 6).ptr);
}

struct value_writer {
    std::wstring operator()(std::wstring list_info::*text) const { return track.*text; }
    std::wstring operator()(int list_info::*number) const { return std::to_wstring(track.*number); }
    std::wstring operator()(double list_info::*number) const { return six_decimals(track.*number); }
    const list_info& track;
};

struct value_reader {
    void operator()(std::wstring list_info::*text) const { track.*text = value; }
    // Text that is no number sets 0 rather than keeping the old value.
    void operator()(int list_info::*number) const { track.*number = parse_int(value).value_or(0); }
    void operator()(double list_info::*number) const { track.*number = parse_double(value).value_or(0); }
    list_info& track;
    const std::wstring& value;
};

} // namespace

void write_track_attributes(xml_writer& out, const list_info& track) {
    for (const attribute_field& entry : fields)
        out.attribute(entry.name, std::visit(value_writer{track}, entry.member));
    out.attribute("subtrack", track.subtrack ? 1 : 0);
}

void read_track_attributes(const xml_element& element, list_info& track) {
    // A field whose attribute is missing keeps the value the track came with.
    for (const auto& attribute : element.attributes()) {
        const std::wstring value = from_utf8(attribute.value);
        const auto known = std::ranges::find_if(
            fields, [&](const attribute_field& entry) { return equal_ignoring_case(attribute.name, entry.name); });
        if (known != std::end(fields))
            std::visit(value_reader{track, value}, known->member);
        else
            track.subtrack = parse_int(value).value_or(0) != 0;
    }
}
