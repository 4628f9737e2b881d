/*
 * Turns a title format into text for one track by evaluating it twice. The first pass runs the
 * format with the track's fields at hand as variables; then line breaks go, field names still
 * standing are wrapped in calls, and the second pass resolves those. One entry point returns the
 * text, the other first refreshes the track from its tag and stores the text in the track.
 */
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/tags/script/script_engine.h"
#include "contracts/list_info.h"
#include "contracts/tag.h"

#include <climits>
#include <cmath>

namespace {

constexpr int title_context = 1;

struct track_fields {
    const list_info& track;
    std::wstring file;
};

// Drops the fraction, so 245.9 gives 245. Converting a double that does not fit an int is
// undefined, hence 0 for such values; NaN fails the comparison and gives 0 too.
script_string whole_seconds(double seconds) {
    return script_from_integer(std::abs(seconds) <= INT_MAX ? static_cast<int>(seconds) : 0);
}

struct field_variable {
    script_view name;
    script_string (*value)(const track_fields&);
};

// Serves both the lookup by name and the wrapping of leftover names, so a field added here works
// in both. Text from the track enters through `script_from_data`, while the format itself enters
// through `script_from_source`.
constexpr field_variable field_variables[] = {
    {U"%file%", [](const track_fields& f) { return script_from_data(f.file); }},
    {U"%artist%", [](const track_fields& f) { return script_from_data(f.track.artist); }},
    {U"%title%", [](const track_fields& f) { return script_from_data(f.track.title); }},
    {U"%album%", [](const track_fields& f) { return script_from_data(f.track.album); }},
    {U"%track%", [](const track_fields& f) { return script_from_integer(f.track.track); }},
    {U"%genre%", [](const track_fields& f) { return script_from_data(f.track.genre); }},
    {U"%date%", [](const track_fields& f) { return script_from_data(f.track.date); }},
    {U"%length%", [](const track_fields& f) { return whole_seconds(f.track.length); }},
    {U"%channel%", [](const track_fields& f) { return script_from_integer(f.track.channels); }},
    {U"%samplerate%", [](const track_fields& f) { return script_from_integer(f.track.samplerate); }},
    {U"%bitrate%", [](const track_fields& f) { return script_from_integer(f.track.bitrate); }},
};

std::optional<script_string> field_value(const track_fields& fields, script_view name) {
    for (const field_variable& variable : field_variables)
        if (equal_no_case(variable.name, name))
            return variable.value(fields);
    return std::nullopt;
}

// Gives an empty view when there is no dot, so a CD path without an extension counts as malformed
// in `file_field`.
std::wstring_view before_last_dot(std::wstring_view text) {
    const std::size_t dot = text.rfind(L'.');
    return text.substr(0, dot == std::wstring_view::npos ? 0 : dot);
}

// Makes a container path look like a file in a folder named after the container. Nothing for a malformed CD path.
std::optional<std::wstring> file_field(const std::wstring& path) {
    if (path.find(L'|') == std::wstring::npos)
        return path;

    constexpr std::wstring_view cd_scheme = L"cdda://";
    if (starts_with_ignoring_case(path, cd_scheme)) {
        const auto parts = split(before_last_dot(std::wstring_view(path).substr(cd_scheme.size())), L'|');
        if (parts.size() != 3)
            return std::nullopt;
        return format_wide(L"%s:\\Track%s.cda", std::wstring(parts[2]), std::wstring(parts[0]));
    }

    // The container comes last: "song.mp3|C:\music\pack.zip" becomes "C:\music\pack\song.mp3". Of
    // three parts, the middle one is put back at the end after a "|".
    const auto parts = split(path, L'|');
    std::wstring file(before_last_dot(parts.back()));
    file.append(L"\\").append(parts.front());
    if (parts.size() == 3)
        file.append(L"|").append(parts[1]);
    return file;
}

// Removes each line feed together with a carriage return right before it; a carriage return on its
// own stays. Works in place, as `kept` never overtakes `at`.
script_string without_line_breaks(script_string text) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool starts_pair = plain(text[at]) == L'\r' && at + 1 < text.size() && plain(text[at + 1]) == L'\n';
        if (!starts_pair && plain(text[at]) != L'\n')
            text[kept++] = text[at];
    }
    text.resize(kept);
    return text;
}

// Only calls read variables, so each field name that is still standing becomes one.
script_string with_field_names_as_calls(script_string text) {
    if (text.find(U'%') == script_string::npos)
        return text;
    // Each name gets one pass, so the name inside a new "$t(%title%)" is not wrapped a second
    // time.
    for (const field_variable& variable : field_variables)
        text = replace_all_in_source(text, variable.name, U"$t(" + script_string(variable.name) + U")");
    return text;
}

std::wstring evaluate_format(const wchar_t* format, const track_fields& fields) {
    // Built at the first call and shared by later ones. The engine is made anew for each call,
    // because its callback refers to this call's fields.
    static const script_library library;
    script_engine engine(library, [&fields](script_view name) { return field_value(fields, name); });
    script_string text = without_line_breaks(engine.evaluate_script(script_from_source(format), title_context));
    try {
        text = with_field_names_as_calls(std::move(text));
    } catch (const script_exception& error) {
        // Wrapping the names can throw; the error's message then becomes the formatted text.
        return plain_text(format_script_error(error));
    }
    return plain_text(engine.evaluate_script(text, title_context));
}

// Overwrites all six fields, so one that the tag lacks does not keep its old value. A track number
// that cannot be parsed becomes 0.
void refresh_from_tag(list_info& track, tag& source) {
    track.artist = or_empty(source.get_field(L"ARTIST"));
    track.album = or_empty(source.get_field(L"ALBUM"));
    track.genre = or_empty(source.get_field(L"GENRE"));
    track.title = or_empty(source.get_field(L"TITLE"));
    track.date = or_empty(source.get_field(L"YEAR"));
    track.track = parse_int(or_empty(source.get_field(L"TRACK"))).value_or(0);
}

} // namespace

std::wstring core::title_format(const wchar_t* format, const list_info* track) {
    if (!track || !format)
        return {};
    auto file = file_field(track->path);
    return file ? evaluate_format(format, {*track, std::move(*file)}) : std::wstring();
}

void core::title_format(const wchar_t* format, list_info* track, tag* source) {
    if (!track || !format || !*format)
        return;
    auto file = file_field(track->path);
    // Tested before the refresh, so a malformed CD path leaves both the track's fields and its
    // display text as they were.
    if (!file)
        return;
    // Has to come before the evaluation, which reads the fields from the track itself.
    if (source)
        refresh_from_tag(*track, *source);
    track->display = evaluate_format(format, {*track, std::move(*file)});
}
