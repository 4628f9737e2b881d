/*
 * Reads and writes lists as XML in which each track is a "file" element with its data in
 * attributes. For reading, read_xml_file passes each element to a vpl_visitor, which picks out the
 * tracks by their depth, has record_of fill a record through the `fields` table, makes its path
 * absolute and hands it to the receiver. read_vpl gives the records to the caller's receiver,
 * while vpl_expander collects them and takes them back unless the whole file was read. For
 * writing, write_vpl goes through the entries once, with write_attributes for each that has a
 * path.
 */
#include "playlist/formats/vpl.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/xml_writer.h"
#include "playlist/formats/entry_paths.h"

#include <charconv>
#include <limits>
#include <variant>

namespace {

using field = std::variant<std::wstring list_info::*, int list_info::*, double list_info::*, bool list_info::*>;

// "filename" and "jenre" are what older files call two of the fields.
constexpr std::pair<std::string_view, field> fields[] = {
    {"path", &list_info::path},
    {"subtrack", &list_info::subtrack},
    {"display", &list_info::display},
    {"time", &list_info::length},
    {"channel", &list_info::channels},
    {"bitrate", &list_info::bitrate},
    {"samplerate", &list_info::samplerate},
    {"artist", &list_info::artist},
    {"title", &list_info::title},
    {"track", &list_info::track},
    {"album", &list_info::album},
    {"genre", &list_info::genre},
    {"date", &list_info::date},
    {"track_gain", &list_info::track_gain},
    {"track_peak", &list_info::track_peak},
    {"album_gain", &list_info::album_gain},
    {"album_peak", &list_info::album_peak},
    {"filename", &list_info::display},
    {"jenre", &list_info::genre},
};

// std::visit in record_of chooses among these overloads by the type of the member, so a new type
// in `field` needs one of its own. Numbers that cannot be parsed become 0.
void assign(std::wstring& target, std::wstring text) {
    target = std::move(text);
}

void assign(int& target, const std::wstring& text) {
    target = parse_int(text).value_or(0);
}

void assign(double& target, const std::wstring& text) {
    target = parse_double(text).value_or(0);
}

void assign(bool& target, const std::wstring& text) {
    target = parse_int(text).value_or(0) != 0;
}

list_info record_of(const xml_element& element) {
    list_info record;
    // Attributes without a match in `fields` are passed over. When two name the same member, such
    // as "display" and "filename", the later one in the element wins.
    for (const auto& attribute : element.attributes())
        for (const auto& [name, member] : fields)
            if (name.size() == attribute.name.size() && equal_ignoring_case(name, attribute.name))
                std::visit([&](auto known) { assign(record.*known, from_utf8(attribute.value)); }, member);
    return record;
}

// The tracks are the first "file" element below the root, and those of its later siblings.
class vpl_visitor {
public:
    vpl_visitor(const std::wstring& path, const track_receiver& receive)
        : folder_(folder_of(full_path(path))), receive_(receive) {}

    bool found_tracks() const { return track_depth_ > 0; }

    void operator()(const xml_element& element) {
        // Comes before the other tests so that the first "file" element is itself taken as a
        // track.
        if (!found_tracks() && element.is("file"))
            track_depth_ = element.depth();
        // With tracks at depth 2, a "file" at depth 3 is ignored, and the first element at depth 1
        // ends the list for good: a "file" at depth 2 after it no longer counts.
        past_tracks_ = past_tracks_ || element.depth() < track_depth_;
        if (found_tracks() && !past_tracks_ && element.depth() == track_depth_ && element.name() == "file")
            take(record_of(element));
    }

private:
    void take(list_info record) {
        // write_vpl leaves an element without attributes for an entry that has no path; such
        // elements are dropped here.
        if (record.path.empty())
            return;
        // Without its "..", a path comes back as it was before the list was saved.
        if (record.path.find(L'|') == record.path.npos && is_relative_path(record.path))
            record.path = full_path(join_path(folder_, record.path));
        receive_(std::move(record));
    }

    std::wstring folder_;
    // Only a reference: the receiver must outlive the visitor. That is why expand() keeps
    // `collect` in a variable of the exact type, as a lambda passed directly would become a
    // temporary that dies after the constructor.
    const track_receiver& receive_;
    int track_depth_ = 0;
    bool past_tracks_ = false;
};

// As printf's "%f", which takes several times as long.
std::wstring six_decimals(double value) {
    // Room for the longest value: a sign, 309 digits, the point and 6 decimals make 317
    // characters, and the array has 308 + 10 = 318. to_chars writes no terminator, so the string
    // is built up to the returned pointer.
    char text[std::numeric_limits<double>::max_exponent10 + 10];
    return std::wstring(text, std::to_chars(text, std::end(text), value, std::chars_format::fixed, 6).ptr);
}

// A name here must also stand in `fields`, or the value is lost on reading. Track 0 is written as
// an empty text.
void write_attributes(xml_writer& out, const list_info& entry, std::wstring_view folder) {
    out.attribute("path", make_relative_path(folder, entry.path))
        .attribute("subtrack", entry.subtrack)
        .attribute("display", entry.display)
        .attribute("time", six_decimals(entry.length))
        .attribute("channel", entry.channels)
        .attribute("bitrate", entry.bitrate)
        .attribute("samplerate", entry.samplerate)
        .attribute("artist", entry.artist)
        .attribute("title", entry.title)
        .attribute("track", entry.track != 0 ? std::to_wstring(entry.track) : L"")
        .attribute("album", entry.album)
        .attribute("genre", entry.genre)
        .attribute("date", entry.date)
        .attribute("track_gain", six_decimals(entry.track_gain))
        .attribute("track_peak", six_decimals(entry.track_peak))
        .attribute("album_gain", six_decimals(entry.album_gain))
        .attribute("album_peak", six_decimals(entry.album_peak));
}

} // namespace

xml_read_result read_vpl(const std::wstring& path, const track_receiver& receive) {
    return read_xml_file(path, vpl_visitor(path, receive));
}

bool write_vpl(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    xml_writer out(path);
    out.begin("playlist");
    for (const list_info* entry : entries) {
        out.begin("file");
        if (!entry->path.empty())
            write_attributes(out, *entry, folder);
        out.end();
    }
    return out.commit();
}

bool vpl_expander::expand(const wchar_t* path, std::vector<list_info>& tracks) {
    if (!has_extension(or_empty(path), {L"vpl", L"ipl"}))
        return false;
    std::size_t given = tracks.size();
    track_receiver collect = [&](list_info record) { tracks.push_back(std::move(record)); };
    vpl_visitor visitor(path, collect);
    // std::ref lets the parse work on this very visitor, which is asked for found_tracks()
    // afterwards; a copy would keep that to itself. A well-formed file without a track element
    // counts as not expanded.
    if (read_xml_file(path, std::ref(visitor)) == xml_read_result::ok && visitor.found_tracks())
        return true;
    // Drops the records that came in before the failure and keeps what the caller had.
    tracks.resize(given);
    return false;
}
