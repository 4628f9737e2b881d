/*
 * Rewrites a cue sheet line by line to change the fields of one track. The old lines of each
 * changed field are left out, new ones are put in at the place that belongs to the field, and all
 * others are copied raw. The entry function at the end first settles the encoding: the sheet's own
 * if it can hold the new values, otherwise UTF-8.
 */
#include "plugins/input/cue/cue_rewriter.h"

#include "common/core/text.h"
#include "shared/cue_sheet/cue_line.h"
#include "shared/cue_sheet/cue_text.h"

#include <algorithm>

namespace {

enum class place { before_file, behind_track_line, end_of_track };

struct field_syntax {
    std::string_view keyword;
    place written;
    bool quoted;
    bool inherited; // from the album, when the track has no such line
};

// TITLE stands for both the album and the track title; only the position of a line tells them
// apart, which is_replaced has to respect. Every cue_field needs a row here, since at() throws for
// one that is missing.
field_syntax syntax_of(cue_field field) {
    static const std::map<cue_field, field_syntax> table = {
        {cue_field::album, {"TITLE", place::before_file, true}},
        {cue_field::album_gain, {"REM REPLAYGAIN_ALBUM_GAIN", place::before_file}},
        {cue_field::album_peak, {"REM REPLAYGAIN_ALBUM_PEAK", place::before_file}},
        {cue_field::title, {"TITLE", place::behind_track_line, true}},
        {cue_field::artist, {"PERFORMER", place::behind_track_line, true, true}},
        {cue_field::genre, {"REM GENRE", place::behind_track_line, true, true}},
        {cue_field::date, {"REM DATE", place::behind_track_line, true, true}},
        {cue_field::track_gain, {"REM REPLAYGAIN_TRACK_GAIN", place::end_of_track}},
        {cue_field::track_peak, {"REM REPLAYGAIN_TRACK_PEAK", place::end_of_track}},
    };
    return table.at(field);
}

// Made for a single run, as result_ is only ever appended to. The changes are held by reference
// and must outlive it. lines_ has to stay the first member, because find_line reads it while the
// later ones are initialised.
class rewriter {
public:
    rewriter(std::string_view text, bool utf8, text_form form, std::size_t track_line, const cue_fields& changes)
        : lines_(split_cue_lines(text)), utf8_(utf8), form_(form), changes_(changes), album_end_(find_line("TRACK", 0)),
          track_begin_(track_line), track_end_(find_line("TRACK", track_line + 1)) {}

    std::string run() {
        const std::size_t first_file = std::min(find_line("FILE", 0), album_end_);
        for (std::size_t index = 0; index <= lines_.size(); ++index) {
            if (index == first_file)
                write_fields(place::before_file, lines_[index].indent);
            if (index == track_begin_ + 1)
                write_fields(place::behind_track_line, indent_around(index));
            if (index == track_end_)
                write_fields(place::end_of_track, indent_around(index));
            if (index < lines_.size() && !is_replaced(index))
                result_ += lines_[index].raw;
        }
        // A sheet in UTF-16 or UTF-32 goes back as it came, in its own byte order and with its mark or without.
        if (is_wide(form_.encoding))
            return encode_text(from_utf8(result_), form_);
        return std::string(mark_of(form_)) + result_;
    }

private:
    // The number of lines when there is none.
    std::size_t find_line(std::string_view keyword, std::size_t from) const {
        while (from < lines_.size() && !lines_[from].arguments_of(keyword))
            ++from;
        return from;
    }

    // Takes the deeper of the two lines that meet here, so new fields align with the track's
    // contents and not with a TRACK line: between indents of 4 and 2 it gives 4. The index must be
    // at least 1.
    std::size_t indent_around(std::size_t index) const {
        return std::max(lines_[index - 1].indent, index < lines_.size() ? lines_[index].indent : 0);
    }

    bool is_replaced(std::size_t index) const {
        return std::ranges::any_of(changes_, [&](const auto& change) {
            field_syntax syntax = syntax_of(change.first);
            if (!lines_[index].arguments_of(syntax.keyword))
                return false;
            // The album title is sought only above the first TRACK, as the TITLE lines below
            // belong to tracks. Album gain and peak lines are dropped wherever they stand.
            if (change.first == cue_field::album)
                return index < album_end_;
            return syntax.written == place::before_file || (index > track_begin_ && index < track_end_);
        });
    }

    void write_fields(place here, std::size_t indent) {
        for (const auto& [field, value] : changes_) {
            field_syntax syntax = syntax_of(field);
            // Leaving out the line of an emptied artist, genre or date would let the album's value
            // show through. If the album has such a line, an empty one is written under the track
            // instead.
            bool must_hide_albums = syntax.inherited && find_line(syntax.keyword, 0) < album_end_;
            if (syntax.written != here || (value.empty() && !must_hide_albums))
                continue;
            // The last line of a sheet may lack a line break, and the new field would otherwise be
            // joined to it.
            if (!result_.empty() && !result_.ends_with('\n') && !result_.ends_with('\r'))
                result_ += "\r\n";
            std::wstring text = syntax.quoted ? cue_quoted(value) : cue_value(value);
            result_.append(indent, ' ').append(syntax.keyword);
            result_ += ' ' + (utf8_ ? to_utf8(text) : to_ansi(text)) + "\r\n";
        }
    }

    const std::vector<cue_line> lines_;
    const bool utf8_;
    const text_form form_;
    const cue_fields& changes_;
    const std::size_t album_end_, track_begin_, track_end_;
    std::string result_;
};

} // namespace

std::optional<std::string> rewrite_cue_sheet(const cue_sheet& sheet, const cue_track& track,
                                             const cue_fields& changes) {
    if (sheet.utf8 || std::ranges::all_of(changes, [](const auto& change) { return fits_ansi(change.second); }))
        return rewriter(sheet.text, sheet.utf8, sheet.form, track.line, changes).run();

    std::wstring wide = from_ansi(sheet.text);
    // The text must survive the way to UTF-16 and back unchanged. If it does not, some bytes have
    // no exact counterpart, and converting the sheet would alter lines that nobody asked to
    // change.
    if (to_ansi(wide) != sheet.text)
        return std::nullopt;
    return rewriter(to_utf8(wide), true, {file_encoding::utf8, true}, track.line, changes).run();
}
