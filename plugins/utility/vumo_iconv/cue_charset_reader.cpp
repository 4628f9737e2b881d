/*
 * Loads a whole cue sheet into memory, settles how its texts are encoded and walks its lines once.
 * The walk keeps one open track, made of number, type, file and two index times, and turns it into
 * a list entry when a FILE line, the next TRACK line or the end of the sheet closes it. Text lines
 * matter only when the caller passes a record, and go through a legacy_text that holds either
 * UTF-8 or the caller's converter.
 */
#include "plugins/utility/vumo_iconv/cue_charset_reader.h"

#include "common/core/text.h"
#include "common/tags/stream_bytes.h"
#include "plugins/utility/vumo_iconv/legacy_text.h"
#include "shared/cue_sheet/cue_line.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr int frames_per_second = 75;

// The copy gives atoi the terminator that a view lacks. Parsing stops at the first character that
// is no digit, so "01 AUDIO" gives 1, and text without a leading number gives 0.
int number_of(std::string_view text) {
    return std::atoi(std::string(text.substr(0, 16)).c_str());
}

// "mm:ss:ff", with one or more colons between the parts. Absurd times saturate rather than overflow.
int frames_of(std::string_view time) {
    long long parts[3] = {};
    int count = 0;
    // Parts fill from the left and empty ones are skipped, so "03:20" is 3 minutes and 20 seconds,
    // and "03::20" is the same.
    for (std::string_view part : split(trimmed(time, cue_blanks), ':'))
        if (!part.empty() && count < 3)
            parts[count++] = number_of(part);
    // "02:30:15" is (2 * 60 + 30) * 75 + 15 = 11265 frames, or 150.2 seconds.
    const long long frames = (parts[0] * 60 + parts[1]) * frames_per_second + parts[2];
    // Half the int range is the limit so that entry() can subtract one index from the other
    // without overflow.
    return static_cast<int>(
        std::clamp<long long>(frames, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

// "-6.20 dB" is -6.2.
double gain_of(std::string_view value) {
    return list_info::gain_of(parse_double(from_utf8(std::string(value))));
}

class sheet_reader {
public:
    sheet_reader(std::vector<cue_track_entry>& tracks, list_info* record, const legacy_text& text)
        : tracks_(tracks), record_(record), text_(text) {}

    void read(std::string_view sheet) {
        for (const cue_line& line : split_cue_lines(sheet))
            read_line(line);
        // The last track is listed even without its start, which the rows that it matches keep.
        if (track_ >= 0 && index_01_ < 0)
            std::swap(index_01_, index_00_);
        if (track_ >= 0)
            tracks_.push_back(entry());
    }

private:
    // A FILE line may stand between a track's INDEX 00 and its INDEX 01.
    enum class closed_by { file, track_or_end };

    void read_line(const cue_line& line) {
        if (auto arguments = line.arguments_of("FILE")) {
            // The open track is closed before file_ changes, so its entry names the file it was
            // declared under.
            close_track(closed_by::file);
            file_ = cue_file_name_in(*arguments);
        } else if (auto arguments = line.arguments_of("TRACK")) {
            close_track(closed_by::track_or_end);
            track_ = number_of(*arguments);
            // For "01 AUDIO" this leaves "AUDIO". The min turns a missing blank into an empty
            // type; substr would throw on npos.
            type_ = trimmed(arguments->substr(std::min(arguments->find_first_of(cue_blanks), arguments->size())),
                            cue_blanks);
        } else if (auto arguments = line.arguments_of("INDEX")) {
            const int index = number_of(*arguments);
            const std::string_view time =
                arguments->substr(std::min(arguments->find_first_of(cue_blanks), arguments->size()));
            // Indexes from 2 up mark points inside a track and are ignored.
            if (index == 1)
                index_01_ = frames_of(time);
            else if (index == 0)
                index_00_ = frames_of(time);
        } else if (record_) {
            read_text_line(line);
        }
    }

    // Lines before the first TRACK describe the whole sheet and serve as defaults; lines under the
    // record's own track replace them. For track 2, a PERFORMER at the top sets the artist, one
    // under track 1 is skipped and one under track 2 wins. TITLE is the album at the top and the
    // title inside the track.
    void read_text_line(const cue_line& line) {
        const bool in_own_track = track_ >= 0 && track_ == record_->track;
        const bool in_scope = track_ < 0 || in_own_track;
        auto value = [&](std::string_view keyword) -> std::optional<std::string_view> {
            if (auto arguments = line.arguments_of(keyword))
                return cue_value_in(*arguments);
            return std::nullopt;
        };
        if (auto text = value("PERFORMER"); text && in_scope)
            record_->artist = text_.decode(*text);
        else if (auto text = value("TITLE"); text && in_scope)
            (track_ < 0 ? record_->album : record_->title) = text_.decode(*text);
        else if (auto text = value("REM REPLAYGAIN_ALBUM_GAIN"); text && in_scope)
            record_->album_gain = gain_of(*text);
        else if (auto text = value("REM REPLAYGAIN_ALBUM_PEAK"); text && in_scope) {
            if (!text->empty())
                record_->album_peak = std::atof(std::string(*text).c_str());
        } else if (auto text = value("REM REPLAYGAIN_TRACK_GAIN"); text && in_own_track)
            record_->track_gain = gain_of(*text);
        else if (auto text = value("REM REPLAYGAIN_TRACK_PEAK"); text && in_own_track)
            record_->track_peak = std::atof(std::string(*text).c_str());
        else if (auto text = value("REM GENRE"); text && in_scope)
            record_->genre = text_.decode(*text);
        else if (auto text = value("REM DATE"); text && in_scope)
            record_->date = text_.decode(*text);
    }

    // With INDEX 00 at 04:00:00 and INDEX 01 at 04:02:00 the frames are 18000 and 18150, so the
    // start is 242 seconds and the pregap 2. A missing INDEX 01 is -1 frame, which gives the
    // negative start that callers test for.
    cue_track_entry entry() const {
        const double pregap = index_00_ >= 0 ? double(index_01_ - index_00_) / frames_per_second : 0;
        return {std::string(file_), track_, double(index_01_) / frames_per_second, pregap};
    }

    void close_track(closed_by cause) {
        // A track that gives only where its pregap starts is heard from there.
        if (track_ >= 0 && index_01_ < 0 && cause == closed_by::track_or_end)
            std::swap(index_01_, index_00_);
        if (track_ >= 0 && index_01_ >= 0 && starts_with_ignoring_case(type_, "AUDIO"))
            tracks_.push_back(entry());
        // The reset keeps a track that was listed at a FILE line from being listed again at the
        // next TRACK line. It also keeps an INDEX 00 in the old file from being measured against
        // an INDEX 01 in the new one.
        index_01_ = index_00_ = -1;
    }

    std::vector<cue_track_entry>& tracks_;
    list_info* record_;
    const legacy_text& text_;
    // Stays -1 until the first TRACK line, which is how read_text_line knows the sheet's heading.
    // Closing a track does not reset it.
    int track_ = -1;
    // Both views point into the text given to read, which must outlive the reader.
    std::string_view type_;
    std::string_view file_;
    int index_01_ = -1;
    int index_00_ = -1;
};

} // namespace

int read_cue_sheet_with_charset(stream& source, std::vector<cue_track_entry>& tracks, list_info* record, bool* is_utf8,
                                iconv_charset* converter) {
    const stream_position_guard restore_position(source);

    const std::int64_t size = source.get_size();
    // The upper limit keeps the size within the int that read takes as its count.
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max() - 1 || source.seek(0, SEEK_SET) != 0)
        return 0;
    std::string sheet(static_cast<std::size_t>(size), '\0');
    // A read may deliver less than was asked for. If the stream ends early, the sheet is dropped
    // with the list and is_utf8 untouched.
    for (std::size_t done = 0; done < sheet.size();) {
        const int got = source.read(sheet.data() + done, static_cast<int>(sheet.size() - done));
        if (got <= 0)
            return 0;
        done += static_cast<std::size_t>(got);
    }
    // A sheet in UTF-16 or UTF-32 is of no legacy charset; it is read as UTF-8.
    const bool wide = is_wide(form_at_start(sheet).encoding);
    if (wide)
        sheet = to_utf8(decode_text(sheet).text);
    std::string_view text(sheet);
    // Only the byte order mark, or a wide encoding, makes a sheet UTF-8 here. One in UTF-8 without
    // the mark is decoded like a legacy sheet.
    const bool utf8 = wide || (text.size() > 3 && text.starts_with(utf8_bom));
    if (utf8 && text.starts_with(utf8_bom))
        text.remove_prefix(utf8_bom.size());
    if (is_utf8)
        *is_utf8 = utf8;

    // A UTF-8 sheet decodes as UTF-8 whatever charset was chosen.
    const legacy_text decoder = utf8 ? legacy_text::utf8() : legacy_text(converter);
    sheet_reader(tracks, record, decoder).read(text);
    return static_cast<int>(tracks.size());
}
