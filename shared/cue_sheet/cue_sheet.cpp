#include "shared/cue_sheet/cue_sheet.h"

#include "common/core/text.h"
#include "contracts/stream.h"
#include "shared/cue_sheet/cue_line.h"
#include "shared/cue_sheet/cue_text.h"

#include <algorithm>
#include <charconv>

namespace {

struct text_command {
    std::string_view keyword;
    std::wstring list_info::*for_album;
    std::wstring list_info::*for_track;
};

constexpr text_command text_commands[] = {
    {"PERFORMER", &list_info::artist, &list_info::artist},
    {"TITLE", &list_info::album, &list_info::title},
    {"REM GENRE", &list_info::genre, &list_info::genre},
    {"REM DATE", &list_info::date, &list_info::date},
};

struct number_command {
    std::string_view keyword;
    double list_info::*field;
    bool counts_for_album;
    std::size_t least_length;
    bool is_gain;
};

constexpr number_command number_commands[] = {
    {"REM REPLAYGAIN_ALBUM_GAIN", &list_info::album_gain, true, 4, true},
    {"REM REPLAYGAIN_ALBUM_PEAK", &list_info::album_peak, true, 1, false},
    {"REM REPLAYGAIN_TRACK_GAIN", &list_info::track_gain, false, 4, true},
    {"REM REPLAYGAIN_TRACK_PEAK", &list_info::track_peak, false, 1, false},
};

std::string_view after_first_word(std::string_view arguments) {
    return trimmed(arguments.substr(std::min(arguments.find_first_of(cue_blanks), arguments.size())), cue_blanks);
}

// Removes the number from the front; 0 when there is none.
int take_number(std::string_view& text) {
    int number = 0;
    text.remove_prefix(std::from_chars(text.data(), text.data() + text.size(), number).ptr - text.data());
    return number;
}

class sheet_parser {
public:
    explicit sheet_parser(cue_sheet& sheet) : sheet_(sheet) {}

    void run() {
        const std::vector<cue_line> lines = split_cue_lines(sheet_.text);
        for (std::size_t index = 0; index < lines.size(); ++index)
            read_line(lines[index], index);
        close_track();
    }

private:
    void read_line(const cue_line& line, std::size_t index) {
        if (auto arguments = line.arguments_of("FILE")) {
            close_track(closed_by::file);
            file_ = decoded(cue_file_name_in(*arguments));
        } else if (auto arguments = line.arguments_of("TRACK")) {
            close_track();
            is_audio_ = starts_with_ignoring_case(after_first_word(*arguments), "AUDIO");
            track_ = cue_track{.number = take_number(*arguments), .line = index, .fields = album_};
        } else if (auto arguments = line.arguments_of("INDEX")) {
            read_index(*arguments);
        } else {
            read_field(line, track_ ? track_->fields : album_);
            // A FILE line closes a track, but its fields may go on behind that.
            if (track_ && !sheet_.tracks.empty() && sheet_.tracks.back().line == track_->line)
                read_field(line, sheet_.tracks.back().fields);
        }
    }

    void read_index(std::string_view arguments) {
        double seconds = cue_seconds(after_first_word(arguments));
        int index = take_number(arguments);
        if (index == 0)
            pregap_start_ = seconds;
        else if (index == 1)
            start_ = seconds;
    }

    void read_field(const cue_line& line, list_info& fields) const {
        for (const text_command& command : text_commands)
            if (auto arguments = line.arguments_of(command.keyword))
                fields.*(track_ ? command.for_track : command.for_album) = decoded(cue_value_in(*arguments));
        for (const number_command& command : number_commands) {
            std::string_view value = cue_value_in(line.arguments_of(command.keyword).value_or(""));
            if (value.size() >= command.least_length && (track_ || command.counts_for_album)) {
                const std::optional<double> number = parse_double(decoded(value));
                fields.*command.field = command.is_gain ? list_info::gain_of(number) : number.value_or(0);
            }
        }
    }

    // A FILE line may stand between a track's INDEX 00 and its INDEX 01.
    enum class closed_by { file, track_or_end };

    void close_track(closed_by cause = closed_by::track_or_end) {
        // A track that gives only where its pregap starts is heard from there.
        if (track_ && !start_ && cause == closed_by::track_or_end)
            std::swap(start_, pregap_start_);
        if (!track_ || !start_)
            return;
        if (is_audio_ && track_->number >= 0) {
            track_->file = file_;
            track_->start = *start_;
            track_->pregap = *start_ - pregap_start_.value_or(*start_);
            end_previous_track();
            sheet_.tracks.push_back(*track_);
        }
        start_ = pregap_start_ = std::nullopt;
    }

    void end_previous_track() {
        cue_track* previous = sheet_.tracks.empty() ? nullptr : &sheet_.tracks.back();
        if (previous && equal_ignoring_case(previous->file, file_) && *start_ > previous->start)
            previous->end = start_;
    }

    std::wstring decoded(std::string_view value) const {
        value = value.substr(0, max_value_size);
        return sheet_.utf8 ? from_utf8(value) : from_ansi(value);
    }

    // Every track gets a copy of the album's values, so a huge one would multiply.
    static constexpr std::size_t max_value_size = 2048;

    cue_sheet& sheet_;
    list_info album_;
    std::wstring file_;
    std::optional<cue_track> track_;
    bool is_audio_ = false;
    std::optional<double> start_, pregap_start_;
};

} // namespace

cue_sheet cue_sheet::parse(stream& source) {
    std::int64_t size = source.get_size();
    if (size < 0 || size > largest_size)
        return {};
    std::string bytes(std::size_t(size), '\0');
    source.seek(0, SEEK_SET);
    bool whole = source.read(bytes.data(), int(size)) == size;
    source.seek(0, SEEK_SET);
    return whole ? parse(bytes) : cue_sheet();
}

cue_sheet cue_sheet::parse(std::string_view bytes) {
    cue_sheet sheet;
    decoded_text decoded = decode_text(bytes);
    sheet.form = decoded.form;
    sheet.utf8 = decoded.form.encoding != file_encoding::code_page;
    bytes.remove_prefix(mark_of(sheet.form).size());
    sheet.text = is_wide(sheet.form.encoding) ? to_utf8(decoded.text) : std::string(bytes);
    // Sheets joined from others keep their marks in the middle.
    if (sheet.utf8)
        for (std::size_t mark; (mark = sheet.text.find(utf8_bom)) != sheet.text.npos;)
            sheet.text.erase(mark, utf8_bom.size());
    sheet_parser(sheet).run();
    return sheet;
}

const cue_track* cue_sheet::find(int number, std::wstring_view file) const {
    for (const cue_track& track : tracks)
        if (number > 0 && track.number == number && (file.empty() || equal_ignoring_case(track.file, file)))
            return &track;
    return nullptr;
}
