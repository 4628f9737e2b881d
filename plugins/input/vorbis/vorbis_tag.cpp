/*
 * Translates Vorbis comments into tag fields and back. read takes them from a file that is already
 * open or opens one itself, and keeps the number of the link they belong to. update then writes a
 * replacement file from three parts: the bytes before that link, the link with its edited
 * comments, and the bytes after it. The replacement is committed when all three have been written,
 * so a failure on the way returns before that.
 */
#include "plugins/input/vorbis/vorbis_tag.h"

#include "common/core/file_replacement.h"
#include "common/core/text.h"
#include "contracts/list_info.h"
#include "plugins/input/vorbis/ogg_file.h"
#include "plugins/input/vorbis/vorbis_comment_editor.h"
#include "shared/decoding/stream_io.h"

#include <algorithm>

namespace {

// Comment and field, where their names differ or a field has several. The first of a field is the one written.
constexpr std::pair<std::string_view, std::wstring_view> comment_names[] = {
    {"DATE", L"YEAR"}, {"TRACKNUMBER", L"TRACK"}, {"COMMENT", L"COMMENT"}, {"DESCRIPTION", L"COMMENT"}};

// The first match wins: the field COMMENT is written as "COMMENT", never as "DESCRIPTION". A field
// without an entry keeps its own name.
std::string comment_name_of(std::wstring_view field) {
    for (auto [comment, its_field] : comment_names)
        if (its_field == field)
            return std::string(comment);
    return to_utf8(field);
}

// Empty for a comment that is none of the standard fields.
std::wstring field_of(std::string_view comment) {
    std::string_view name = comment.substr(0, comment.find('='));
    for (auto [its_name, field] : comment_names)
        if (equal_ignoring_case(name, its_name))
            return std::wstring(field);
    std::wstring field = or_empty(standard_field_name(from_utf8(name)));
    // Accepts a name only if writing the field would give the same name again. A comment named
    // "YEAR" is refused, since that field is written as "DATE"; edit therefore leaves such a
    // comment alone.
    return equal_ignoring_case(comment_name_of(field), name) ? field : L"";
}

// The number of tracks is a comment of its own, which the track field shows after a slash: "3/12".
constexpr std::string_view track_total_names[] = {"TRACKTOTAL", "TOTALTRACKS"};

bool is_track_total(std::string_view comment) {
    const std::string_view name = comment.substr(0, comment.find('='));
    return std::ranges::any_of(track_total_names,
                               [&](std::string_view total) { return equal_ignoring_case(name, total); });
}

} // namespace

bool vorbis_tag::read(stream& source, const list_info* track) {
    ogg_file own;
    ogg_file& file = opened_ ? *opened_ : own;
    if (!opened_ && !(known_link_ ? own.open(source, *known_link_) : own.open(source, track)))
        return false;
    chained_ = track && track->subtrack;
    // Tracks count from 1, links from 0.
    link_ = chained_ ? track->track - 1 : 0;

    describe(file.format(opened_link_), L"Ogg Vorbis", L"VuMo Ogg Vorbis Decoder(Based Xiph.Org libvorbis)");
    std::wstring track_total;
    for (std::string_view comment : file.comments(opened_link_))
        if (std::size_t sign = comment.find('='); sign != comment.npos && sign + 1 < comment.size()) {
            const std::wstring value = from_utf8(comment.substr(sign + 1));
            if (is_track_total(comment))
                track_total = value;
            else
                set_field(field_of(comment).c_str(), value.c_str());
        }
    // Joined after the loop, because the total may stand before or after the number among the
    // comments. A number that already has a slash is kept as it is.
    if (const std::wstring track = get_field(L"TRACK");
        !chained_ && !track.empty() && !track_total.empty() && track.find(L'/') == std::wstring::npos)
        set_field(L"TRACK", (track + L'/' + track_total).c_str());
    if (chained_)
        set_field(L"TRACK", std::to_wstring(link_ + 1).c_str());
    return true;
}

bool vorbis_tag::update() {
    stream* file = source();
    auto link = file && is_writable_file(*file) ? get_ogg_link_range(*file, link_) : std::nullopt;
    if (!link)
        return false;

    const tag_fields changed = changes();
    file_replacement replacement(file->path);
    if (!copy_range(*file, 0, link->start, replacement))
        return false;
    // attach moves the file to the link's start, where the editor expects it, so this follows the
    // copying of the bytes before the link.
    window_stream window;
    window.attach(*file, *link);
    vorbis_comment_editor editor(window);
    if (!editor.open())
        return false;
    edit(editor.comments(), changed);
    if (!editor.write(replacement) || !copy_range(*file, link->end, file->get_size(), replacement) ||
        !commit_under(*file, replacement))
        return false;
    mark_stored(changed);
    return true;
}

void vorbis_tag::edit(std::vector<std::string>& comments, const tag_fields& changed) const {
    for (const wchar_t* field : standard_tag_fields) {
        auto change = changed.find(field);
        // A link's number is its place in the file.
        if (change == changed.end() || (chained_ && change->first == L"TRACK"))
            continue;
        const bool is_track = change->first == L"TRACK";
        // Removes by field, not by name: a changed COMMENT drops both "COMMENT" and "DESCRIPTION"
        // comments. A changed track drops the old totals too, even if the new value has none.
        std::erase_if(comments, [&](const std::string& comment) {
            return field_of(comment) == field || (is_track && is_track_total(comment));
        });
        std::wstring value = change->second;
        std::wstring total;
        // "3/12" becomes "TRACKNUMBER=3" and "TRACKTOTAL=12".
        if (const std::size_t slash = value.find(L'/'); is_track && slash != std::wstring::npos) {
            total = value.substr(slash + 1);
            value.erase(slash);
        }
        // An empty value adds nothing, so the field is left removed.
        if (!value.empty())
            comments.push_back(comment_name_of(field) + '=' + to_utf8(value));
        if (!total.empty())
            comments.push_back(std::string(track_total_names[0]) + '=' + to_utf8(total));
    }
}
