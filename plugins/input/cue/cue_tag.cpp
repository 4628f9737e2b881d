/*
 * Presents one track of a cue sheet as an editable tag. Opening fills two copies of the fields:
 * one that callers read and edit, and one that mirrors what the sheet holds. Storing compares the
 * two, passes only the differences to the rewriter, and brings the mirror up to date once the file
 * is written. Format and information come from the audio file, with the duration cut to the
 * track's.
 */
#include "plugins/input/cue/cue_tag.h"

#include "common/core/core.h"
#include "common/core/file_replacement.h"
#include "common/core/text.h"
#include "shared/decoding/container_info.h"
#include "shared/decoding/file_names.h"

namespace {

constexpr std::wstring_view replaygain_prefix = L"replaygain_";

constexpr std::pair<const wchar_t*, cue_field> field_names[] = {
    {L"Title", cue_field::title},
    {L"Artist", cue_field::artist},
    {L"Album", cue_field::album},
    {L"Year", cue_field::date},
    {L"Genre", cue_field::genre},
    {L"replaygain_track_gain", cue_field::track_gain},
    {L"replaygain_track_peak", cue_field::track_peak},
    {L"replaygain_album_gain", cue_field::album_gain},
    {L"replaygain_album_peak", cue_field::album_peak},
};

// Tells the loops over field_names which rows are values and which are texts. It is
// case-sensitive, which suffices for the lower-case names of that table.
bool is_replaygain(std::wstring_view name) {
    return name.starts_with(replaygain_prefix);
}

std::optional<cue_field> field_named(const wchar_t* wanted) {
    for (auto [name, field] : field_names)
        if (equal_ignoring_case(name, or_empty(wanted)))
            return field;
    return std::nullopt;
}

// Gives every field an entry, with an empty text for a missing gain or a peak that is not
// positive. An empty text is also what makes the rewriter remove a field.
cue_fields fields_of(const list_info& record) {
    auto gain = [](double decibels) {
        return list_info::has_gain(decibels) ? format_wide(L"%.2f dB", list_info::printable_gain(decibels)) : L"";
    };
    auto peak = [](double level) { return level > 0 ? format_wide(L"%.6f", level) : L""; };
    return {
        {cue_field::title, record.title},
        {cue_field::artist, record.artist},
        {cue_field::album, record.album},
        {cue_field::date, record.date},
        {cue_field::genre, record.genre},
        {cue_field::track_gain, gain(record.track_gain)},
        {cue_field::track_peak, peak(record.track_peak)},
        {cue_field::album_gain, gain(record.album_gain)},
        {cue_field::album_peak, peak(record.album_peak)},
    };
}

cue_sheet read_sheet(const std::wstring& path) {
    auto source = core::create_stream(path.c_str(), false);
    return source ? cue_sheet::parse(*source) : cue_sheet();
}

} // namespace

bool cue_tag::open(stream* source, const list_info* track) {
    entry_ = cue_entry::locate(source, track);
    auto audio = entry_ ? audio_file::open(entry_->audio_path(), source->main_player) : std::nullopt;
    // Audio is only there if the entry is, so testing it first guards the access to entry_ that
    // follows.
    if (!audio || entry_->track.start >= audio->format.duration)
        return false;

    fields_ = stored_fields_ = fields_of(entry_->track.fields);
    number_ = std::to_wstring(entry_->track.number);
    format_ = audio->format;
    format_.duration = entry_->length(audio->format.duration);
    info_ = describe_container({entry_->sheet_path, source->get_size(), L"CUE Sheet", L"VuMo CUE Sheet Parser"},
                               audio->fields->get_info());
    for (auto [name, field] : field_names)
        if (is_replaygain(name) && !fields_[field].empty())
            info_.add(name, fields_[field]);
    return true;
}

// The pointer leads into this object's own strings, so setting the same field may invalidate it.
// The track number can be read but not set, as field_names has no row for it.
const wchar_t* cue_tag::get_field(const wchar_t* name) {
    if (auto field = field_named(name))
        return fields_[*field].c_str();
    return equal_ignoring_case(or_empty(name), L"Track") ? number_.c_str() : L"";
}

void cue_tag::set_field(const wchar_t* name, const wchar_t* value) {
    if (auto field = field_named(name))
        fields_[*field] = or_empty(value);
}

// Since fields_ keeps the texts and stored_fields_ loses them, a later update() sees them as
// differences and writes them back. ReplayGain values stay in the sheet.
void cue_tag::remove() {
    cue_fields without_texts = fields_;
    for (auto [name, field] : field_names)
        if (!is_replaygain(name))
            without_texts[field].clear();
    store(without_texts);
}

bool cue_tag::accepts_file(stream* source, const wchar_t* path) {
    return names_file_of(L"cue", source, path);
}

bool cue_tag::store(const cue_fields& wanted) {
    if (!entry_)
        return false;
    cue_fields changes = wanted;
    // If only the artist was edited, one entry remains, and the lines of the other fields are not
    // touched.
    std::erase_if(changes, [&](const auto& field) { return stored_fields_[field.first] == field.second; });

    // Read anew, since the tags of the other tracks may have written to the sheet meanwhile.
    cue_sheet sheet = read_sheet(entry_->sheet_path);
    // The track is looked up again by number and file, because its line may have moved in the
    // sheet just read.
    const cue_track* track = sheet.find(entry_->track.number, entry_->track.file);
    auto bytes = track ? rewrite_cue_sheet(sheet, *track, changes) : std::nullopt;
    if (!bytes || !write_file(entry_->sheet_path, *bytes))
        return false;
    // Set only after a successful write, so that a failed one leaves the differences in place for
    // the next attempt.
    stored_fields_ = wanted;
    return true;
}
