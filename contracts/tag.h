// The metadata and audio properties of a stream, which the tag does not own. Used by one thread at a time.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class info_list;
class list_info;
class stream;

// The fields that callers know, and that writers copy from a source to a new file.
inline constexpr const wchar_t* standard_tag_fields[] = {
    L"ARTIST",
    L"ALBUM",
    L"COMMENT",
    L"GENRE",
    L"LYRICS",
    L"TITLE",
    L"TRACK",
    L"YEAR",
    L"replaygain_track_gain",
    L"replaygain_track_peak",
    L"replaygain_album_gain",
    L"replaygain_album_peak",
};

class tag : public component {
public:
    static constexpr GUID kind = make_guid("{FFA4EA73-9DA2-407F-A2A2-EEEB539F3AA7}");

    // False when the format is not this tag's.
    virtual bool open(stream* source, const list_info* track) = 0;
    virtual const wchar_t* get_path() = 0;
    // Empty, never null, for a field that is absent.
    virtual const wchar_t* get_field(const wchar_t* name) = 0;
    // Changes the field in memory only.
    virtual void set_field(const wchar_t* name, const wchar_t* value) = 0;
    // Writes the fields into the file. After false the file is as it was.
    virtual bool update() = 0;
    // Clears the fields, as far as the format's tag supports that.
    virtual void remove() = 0;
    virtual const format_info* get_format() = 0;
    // May be null.
    virtual const info_list* get_info() = 0;
    // An empty `path` means the path of `source`.
    virtual bool accepts_file(stream* source, const wchar_t* path) = 0;
    // False for a format whose fields are only read, where `update` always fails.
    virtual bool can_update() { return true; }
};
