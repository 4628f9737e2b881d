// The fields that the player knows, and the ID3v2 frames that hold them.
#pragma once

#include <string>
#include <string_view>

struct id3v2_fields {
    std::wstring title;
    std::wstring artist;
    std::wstring album;
    std::wstring year;
    std::wstring comment;
    std::wstring lyrics;
    std::wstring track;
    std::wstring genre;
    std::wstring track_gain;
    std::wstring track_peak;
    std::wstring album_gain;
    std::wstring album_peak;

    bool operator==(const id3v2_fields&) const = default;
};

struct known_field {
    // Also the key of its APE item and the description of its TXXX frame.
    const char* name;
    std::wstring id3v2_fields::*text;
    std::string_view frame_id;

    std::string_view frame_id_in(int version) const { return frame_id == "TYER" && version >= 4 ? "TDRC" : frame_id; }
    // ReplayGain programs put these into an APE tag at the end of a file that has an ID3v2 tag too, where they are
    // read when the ID3v2 tag lacks them.
    bool is_replaygain() const { return frame_id == "TXXX"; }
};

inline constexpr known_field known_fields[] = {
    {"Title", &id3v2_fields::title, "TIT2"},
    {"Artist", &id3v2_fields::artist, "TPE1"},
    {"Album", &id3v2_fields::album, "TALB"},
    {"Year", &id3v2_fields::year, "TYER"},
    {"Comment", &id3v2_fields::comment, "COMM"},
    {"Lyrics", &id3v2_fields::lyrics, "USLT"},
    {"Track", &id3v2_fields::track, "TRCK"},
    {"Genre", &id3v2_fields::genre, "TCON"},
    {"replaygain_track_gain", &id3v2_fields::track_gain, "TXXX"},
    {"replaygain_track_peak", &id3v2_fields::track_peak, "TXXX"},
    {"replaygain_album_gain", &id3v2_fields::album_gain, "TXXX"},
    {"replaygain_album_peak", &id3v2_fields::album_peak, "TXXX"},
};
