// Formats simple enough to write in a test:
//     .toy   a track; its lines are NAME=value fields
//     .list  a playlist; its lines are paths, each with an optional ">title"
//     .box   a container of two tracks
// A .list at an address is "fetched" from the file of that name in the program folder.
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "contracts/file_expander.h"
#include "contracts/file_type_record.h"
#include "contracts/input.h"
#include "contracts/input_redirect.h"
#include "contracts/playlist_reader.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

#include <map>

namespace {

// Each decoder tells itself apart by its bitrate.
template <int Mark, bool Opens>
struct toy_input : created_component<input> {
    // With Opens false the decoder accepts a stream and then declines to open it, which makes the
    // selection go on to the next candidate.
    bool open(stream*, const list_info*, int, int) override { return Opens; }
    void close() override {}
    void seek(double) override {}
    // The comma expression stores the mark and then returns the caller's own pointer. The other
    // fields of the format stay as the caller had them.
    format_info* get_format(format_info* format) override { return format->bitrate = Mark, format; }
    int read(void*, int) override { return -1; }
    double get_position() override { return 0; }
    bool is_buffering() override { return false; }
    bool can_seek() override { return false; }
    // An exact match: the decoder with mark 3 takes "audio/toy3" and no other type.
    bool accepts_content_type(const wchar_t* type) override { return type == format_wide(L"audio/toy%d", Mark); }
    // Does not depend on the mark, so for a .toy path the order of the registrars decides which
    // decoder is tried first.
    bool accepts_file(stream*, const wchar_t* path) override { return has_extension(path, {L"toy"}); }
};

struct toy_redirect : static_component<input_redirect> {
    input* create_input(stream*, const list_info* track) override {
        // The mark 9 belongs to no registered decoder, so a bitrate of 9 proves that the redirect
        // was used. Null means that there is no redirect for this track.
        return track->title == L"redirect" ? new toy_input<9, true> : nullptr;
    }
    tag* create_tag(stream*, const list_info*) override { return nullptr; }
};

// Reads the whole source when opened and keeps its fields by name; a name that occurs twice keeps
// the later value. The format is fixed and does not depend on the content.
struct toy_tag : created_component<tag> {
    bool open(stream* source, const list_info*) override {
        std::string bytes(source->get_size(), '\0');
        source->read(bytes.data(), int(bytes.size()));
        for (std::string_view line : split(bytes, '\n'))
            fields[from_utf8(split(line, '=')[0])] = from_utf8(split(line, '=')[1]);
        return true;
    }
    const wchar_t* get_path() override { return L""; }
    // An unknown name is inserted with an empty value, so the result is never null. The pointer
    // belongs to the map and lasts no longer than this tag.
    const wchar_t* get_field(const wchar_t* name) override { return fields[name].c_str(); }
    void set_field(const wchar_t*, const wchar_t*) override {}
    bool update() override { return false; }
    void remove() override {}
    const format_info* get_format() override { return &format; }
    const info_list* get_info() override { return nullptr; }
    bool accepts_file(stream*, const wchar_t* path) override { return has_extension(path, {L"toy"}); }

    std::map<std::wstring, std::wstring> fields;
    // The fraction in 127.9 lets a test see how the bitrate is converted to a whole number.
    format_info format{audio_format(1, 8000), 2.5, 127.9};
};

struct toy_reader : static_component<playlist_reader> {
    bool read(const wchar_t* path, std::vector<list_info>& entries) override {
        auto bytes = read_file(std::wcsstr(path, L"://") ? join_path(program_folder(), file_name_of(path)) : path);
        // Returns before an entry is added, so a file that cannot be read or has another extension
        // leaves the list as it was.
        if (!bytes || !has_extension(path, {L"list"}))
            return false;
        for (std::string_view line : split(*bytes, '\n')) {
            auto parts = split(line, '>');
            // "a.toy>Song" gives the path "a.toy" and the title "Song"; without a ">" the title is
            // empty.
            entries.push_back({.path = from_utf8(parts[0]), .title = parts.size() > 1 ? from_utf8(parts[1]) : L""});
        }
        return true;
    }
};

struct toy_expander : static_component<file_expander> {
    bool expand(const wchar_t* path, std::vector<list_info>& tracks) override {
        if (!has_extension(path, {L"box"}))
            return false;
        for (int number : {1, 2})
            tracks.push_back({.subtrack = true, .path = format_wide(L"%d|%s", number, path)});
        return true;
    }
};

// Registered components are enumerated in the reverse of their definition, so first_input, defined
// last, is tried first. Reordering these lines changes what the selection tests expect.
factory_component_registrar<toy_input<3, true>> third_input;
factory_component_registrar<toy_input<2, true>> second_input;
factory_component_registrar<toy_input<1, false>> first_input;
static_component_registrar<toy_redirect> redirect;
factory_component_registrar<toy_tag> tag_record;
static_component_registrar<toy_reader> reader;
static_component_registrar<toy_expander> expander;
file_type_registrar list_type(file_type::playlist, L"List", L"*.list");
file_type_registrar box_type(file_type::archive, L"Box", L"*.box");
// The bar in the name and the semicolon that ends the pattern are deliberate edge cases for the
// code that builds the masks.
file_type_registrar unfit_type(file_type::audio, L"A|B", L"*.ab;");
file_type_registrar toy_type(file_type::audio, L"Toy", L"*.toy;*.ty+");

} // namespace
