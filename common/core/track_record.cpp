#include "common/core/track_record.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

#include <climits>

void fill_track_record(list_info& track, tag& source) {
    if (const format_info* format = source.get_format()) {
        track.length = format->duration;
        track.channels = format->channels;
        track.samplerate = format->samplerate;
        track.bitrate = format->bitrate > 0 && format->bitrate < INT_MAX ? int(format->bitrate) : 0;
    }

    auto value = [&](const wchar_t* field) { return parse_double(source.get_field(field)); };
    auto number = [&](const wchar_t* field) { return value(field).value_or(0); };
    track.track_gain = list_info::gain_of(value(L"replaygain_track_gain"));
    track.track_peak = number(L"replaygain_track_peak");
    track.album_gain = list_info::gain_of(value(L"replaygain_album_gain"));
    track.album_peak = number(L"replaygain_album_peak");
    track.track = parse_int(source.get_field(L"TRACK")).value_or(0);

    list_info::set_owned_string(track.artist, source.get_field(L"ARTIST"));
    list_info::set_owned_string(track.album, source.get_field(L"ALBUM"));
    list_info::set_owned_string(track.genre, source.get_field(L"GENRE"));
    list_info::set_owned_string(track.title, source.get_field(L"TITLE"));
    list_info::set_owned_string(track.date, source.get_field(L"YEAR"));
}

bool copy_standard_fields(tag& source, const std::wstring& target_path) {
    list_info record{.path = target_path};
    auto file = core::create_stream(target_path.c_str(), false);
    auto target = file ? core::create_tag(file.get(), &record) : nullptr;
    if (!target)
        return false;
    for (const wchar_t* name : standard_tag_fields)
        target->set_field(name, source.get_field(name));
    return target->update();
}
